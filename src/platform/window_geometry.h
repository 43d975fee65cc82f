#pragma once
// Places and sizes of windows on the screen, and the snap a tool window (the map, the settings) makes to the main
// window's left edge when released beside it.
#include <optional>

namespace tarvix {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint& o) const { return x == o.x && y == o.y; }
};

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize& o) const { return width == o.width && height == o.height; }
};

struct ScreenRect {
  ScreenPoint position;
  ScreenSize size;
};

// The snap of a tool window released near the main window's left edge: when the window overlaps the main window's
// height and its right edge is within 10 pixels of the main window's left edge, the position that makes it overlap
// that edge by 6 pixels (same height on screen); otherwise nothing.
std::optional<ScreenPoint> SnapToLeftEdge(const ScreenRect& window, const ScreenRect& main_window);

}  // namespace tarvix
