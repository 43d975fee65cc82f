#pragma once
// The map window's geometry: its start place beside the main window, the browser pane and page sizes, the arguments
// of the page's script calls, docking while the main window is dragged, and the snap to the main window's left edge.
#include <optional>
#include <string>
#include <vector>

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

inline constexpr ScreenSize kMapWindowSize{300, 400};
// The map window starts docked at the main window's right edge: the main window is this wide.
inline constexpr int kMainWindowWidth = 964;
// The page is built once, at this zoom, centred on this start position (NMEA form).
inline constexpr int kMapStartZoom = 16;
inline constexpr double kStartLatitudeNmea = 3720.6339;
inline constexpr double kStartLongitudeNmea = 12706.3599;

// Where the map window first stands: beside the main window's right edge.
ScreenPoint MapStartPosition(ScreenPoint main_window);

// Size of the browser pane in a map window of `window` size whose pane starts `pane_y` pixels below its top
// (never below 1 by 1, which the toolkit could not show).
ScreenSize BrowserPaneSize(ScreenSize window, int pane_y);

// Page size handed to the page's resizeWindow: the window less its frame, at least 1 by 1.
ScreenSize MapPageSize(ScreenSize window);

// Arguments of resizeWindow: width and height as decimal texts.
std::vector<std::string> ResizeWindowArguments(ScreenSize page);

// Arguments of move_pos for a position in NMEA form: a latitude beyond ±9000 or a longitude beyond ±18000 (or not
// a number at all) becomes 0; each is converted to degrees and written with six decimals. The page ignores a call in
// which either reads as zero.
std::vector<std::string> MovePosArguments(double latitude_nmea, double longitude_nmea);

// Map offset kept while the map window moves: main window position minus map window position.
ScreenPoint MapOffset(ScreenPoint main_window, ScreenPoint map_window);

// Where a docked map window goes when the main window is dragged to `main_window`.
ScreenPoint DockedMapPosition(ScreenPoint main_window, ScreenPoint map_offset);

// The snap of a tool window released near the main window's left edge: when the window overlaps the main window's
// height and its right edge is within 10 pixels of the main window's left edge, the position that makes it overlap
// that edge by 6 pixels (same height on screen); otherwise nothing.
std::optional<ScreenPoint> SnapToLeftEdge(const ScreenRect& window, const ScreenRect& main_window);

}  // namespace tarvix
