/*
 * Works on plain rectangles alone, checking height first and then edge distance, and returns a
 * position without moving anything.
 */
#include "platform/window_geometry.h"

#include <cstdlib>

namespace tarvix {
namespace {

// The main window's bottom 30 pixels do not count as its height for snapping.
constexpr int kSnapBottomMargin = 30;
constexpr int kSnapDistance = 10;
constexpr int kSnapOverlap = 6;

bool WithinHeightOf(int y, const ScreenRect& main) {
  // Both ends count: a main window at y 100, 400 high, takes 100 to 470.
  return main.position.y <= y && y <= main.position.y + main.size.height - kSnapBottomMargin;
}

}  // namespace

std::optional<ScreenPoint> SnapToLeftEdge(const ScreenRect& window, const ScreenRect& main_window) {
  const int top = window.position.y;
  const bool beside = WithinHeightOf(top, main_window) ||
                      WithinHeightOf(top + window.size.height - kSnapBottomMargin, main_window);
  const int right = window.position.x + window.size.width;
  if (!beside || std::abs(right - main_window.position.x) > kSnapDistance) return std::nullopt;
  // Main window at x 500, tool window 200 wide: x becomes 306, its right edge 506.
  return ScreenPoint{main_window.position.x - window.size.width + kSnapOverlap, top};
}

}  // namespace tarvix
