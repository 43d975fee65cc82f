/*
 * Pure arithmetic for the map window's place and sizes. MapOffset and DockedMapPosition are
 * inverses, so an offset taken before a drag restores the same relative place after it.
 */
#include "map/map_layout.h"

#include <algorithm>

namespace tarvix {

namespace {

constexpr int kPaneWidthMargin = 22;
constexpr int kPaneHeightMargin = 38;
constexpr int kPageWidthMargin = 45;
constexpr int kPageHeightMargin = 95;

}  // namespace

ScreenPoint MapStartPosition(ScreenPoint main_window) { return {main_window.x + kMainWindowWidth, main_window.y}; }

ScreenSize BrowserPaneSize(ScreenSize window, int pane_y) {
  // With pane_y 30, a 300 by 400 window gives 278 by 332.
  return {std::max(1, window.width - kPaneWidthMargin), std::max(1, window.height - pane_y - kPaneHeightMargin)};
}

ScreenSize MapPageSize(ScreenSize window) {
  return {std::max(1, window.width - kPageWidthMargin), std::max(1, window.height - kPageHeightMargin)};
}

std::vector<std::string> ResizeWindowArguments(ScreenSize page) {
  return {std::to_string(page.width), std::to_string(page.height)};
}

ScreenPoint MapOffset(ScreenPoint main_window, ScreenPoint map_window) {
  return {main_window.x - map_window.x, main_window.y - map_window.y};
}

ScreenPoint DockedMapPosition(ScreenPoint main_window, ScreenPoint map_offset) {
  // An offset of (-964, 0) and a main window at (1100, 80) give (2064, 80).
  return {main_window.x - map_offset.x, main_window.y - map_offset.y};
}

}  // namespace tarvix
