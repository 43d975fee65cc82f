/*
 * Tells which video pane's double-click area holds a point and which rectangle each player gets.
 * The areas are constants apart from the pane rectangles, so a change of layout means editing
 * both.
 */
#include "app/pane_layout.h"

namespace tarvix {

namespace {

struct Area {
  int left, top, right, bottom;  // inclusive
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Area kLargeArea{4, 47, 642, 405};
// Starts right of the large area's last column, 642, so no point lies in both.
constexpr Area kSmallArea{647, 80, 954, 313};

}  // namespace

PaneArea PaneAreaAt(int x, int y) {
  if (kLargeArea.Contains(x, y)) return PaneArea::kLarge;
  if (kSmallArea.Contains(x, y)) return PaneArea::kSmall;
  return PaneArea::kNone;
}

PaneRects PaneRectsForView(bool swapped) {
  return swapped ? PaneRects{kSmallPaneRect, kLargePaneRect} : PaneRects{kLargePaneRect, kSmallPaneRect};
}

}  // namespace tarvix
