#pragma once
// Where the two video panes sit in the main window, and which pane a double click enlarges.

namespace tarvix {

struct PaneRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The large pane on the left and the small one beside it, in main window client coordinates.
inline constexpr PaneRect kLargePaneRect{3, 46, 640, 360};
inline constexpr PaneRect kSmallPaneRect{646, 79, 315, 235};

enum class PaneArea { kNone, kLarge, kSmall };

// The double-click area a main window client point lies in: a pixel inside the large or the small pane's
// rectangle (edges excluded), or neither (the gap between them, the controls).
PaneArea PaneAreaAt(int x, int y);

// The rectangles of player 0's and player 1's panes: player 0 in the large one unless the view is swapped.
struct PaneRects {
  PaneRect player0;
  PaneRect player1;
};
PaneRects PaneRectsForView(bool swapped);

}  // namespace tarvix
