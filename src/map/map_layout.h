#pragma once
// The map window's geometry: its start place beside the main window, the browser pane and page sizes, the arguments
// of the page's resize call, and docking while the main window is dragged.
#include <string>
#include <vector>

#include "platform/window_geometry.h"

namespace tarvix {

inline constexpr ScreenSize kMapWindowSize{300, 400};
// The map window starts docked at the main window's right edge: the main window is this wide.
inline constexpr int kMainWindowWidth = 964;
// The page is built once, at this zoom, centred on the start position (kStartLatitudeNmea, kStartLongitudeNmea).
inline constexpr int kMapStartZoom = 16;

// Where the map window first stands: beside the main window's right edge.
ScreenPoint MapStartPosition(ScreenPoint main_window);

// Size of the browser pane in a map window of `window` size whose pane starts `pane_y` pixels below its top
// (never below 1 by 1, which the toolkit could not show).
ScreenSize BrowserPaneSize(ScreenSize window, int pane_y);

// Page size handed to the page's resizeWindow: the window less its frame, at least 1 by 1.
ScreenSize MapPageSize(ScreenSize window);

// Arguments of resizeWindow: width and height as decimal texts.
std::vector<std::string> ResizeWindowArguments(ScreenSize page);

// Map offset kept while the map window moves: main window position minus map window position.
ScreenPoint MapOffset(ScreenPoint main_window, ScreenPoint map_window);

// Where a docked map window goes when the main window is dragged to `main_window`.
ScreenPoint DockedMapPosition(ScreenPoint main_window, ScreenPoint map_offset);

}  // namespace tarvix
