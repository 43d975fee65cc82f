/*
 * Turns window positions and sizes into new positions, sizes and script arguments. The functions
 * hold no state, so a caller keeps what must last between calls. That matters for docking:
 * MapOffset is taken from one pair of positions, and DockedMapPosition later subtracts it from the
 * new main window position to restore the same distance.
 */
#include "map/map_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "map/map_text.h"

namespace tarvix {

namespace {

constexpr int kPaneWidthMargin = 22;
constexpr int kPaneHeightMargin = 38;
constexpr int kPageWidthMargin = 45;
constexpr int kPageHeightMargin = 95;
constexpr double kLatitudeLimit = 9000;
constexpr double kLongitudeLimit = 18000;
// The main window's bottom 30 pixels do not count as its height for snapping.
constexpr int kSnapBottomMargin = 30;
constexpr int kSnapDistance = 10;
constexpr int kSnapOverlap = 6;

// NaN and infinities give 0 too. The limits themselves pass: 9000 stays, 9000.1 becomes 0.
double InRangeOrZero(double value, double limit) {
  return (std::isfinite(value) && value <= limit && value >= -limit) ? value : 0.0;
}

// Both ends count: a main window at y 100, 600 high, accepts y from 100 to 670.
bool WithinHeightOf(int y, const ScreenRect& main) {
  return main.position.y <= y && y <= main.position.y + main.size.height - kSnapBottomMargin;
}

}  // namespace

ScreenPoint MapStartPosition(ScreenPoint main_window) { return {main_window.x + kMainWindowWidth, main_window.y}; }

ScreenSize BrowserPaneSize(ScreenSize window, int pane_y) {
  return {std::max(1, window.width - kPaneWidthMargin), std::max(1, window.height - pane_y - kPaneHeightMargin)};
}

ScreenSize MapPageSize(ScreenSize window) {
  return {std::max(1, window.width - kPageWidthMargin), std::max(1, window.height - kPageHeightMargin)};
}

std::vector<std::string> ResizeWindowArguments(ScreenSize page) {
  return {std::to_string(page.width), std::to_string(page.height)};
}

std::vector<std::string> MovePosArguments(double latitude_nmea, double longitude_nmea) {
  // The limits are in NMEA form, so the check comes before the conversion: 3720.6339 gives
  // 37.343898.
  return {FormatDegrees(NmeaToDegrees(InRangeOrZero(latitude_nmea, kLatitudeLimit))),
          FormatDegrees(NmeaToDegrees(InRangeOrZero(longitude_nmea, kLongitudeLimit)))};
}

ScreenPoint MapOffset(ScreenPoint main_window, ScreenPoint map_window) {
  return {main_window.x - map_window.x, main_window.y - map_window.y};
}

ScreenPoint DockedMapPosition(ScreenPoint main_window, ScreenPoint map_offset) {
  return {main_window.x - map_offset.x, main_window.y - map_offset.y};
}

std::optional<ScreenPoint> SnapToLeftEdge(const ScreenRect& window, const ScreenRect& main_window) {
  const int top = window.position.y;
  const bool beside = WithinHeightOf(top, main_window) ||
                      WithinHeightOf(top + window.size.height - kSnapBottomMargin, main_window);
  const int right = window.position.x + window.size.width;
  if (!beside || std::abs(right - main_window.position.x) > kSnapDistance) return std::nullopt;
  // With the main window at x 500 and a window 200 wide, right edges from 490 to 510 snap to x
  // 306, so the right edge lands on 506.
  return ScreenPoint{main_window.position.x - window.size.width + kSnapOverlap, top};
}

}  // namespace tarvix
