#pragma once
// A shown window's place and size on the screen, as the docking and snapping rules of map_layout.h take them.
#include "map/map_layout.h"

class wxWindow;

namespace tarvix {

// The display server's position (the toolkit's copy can miss where a window manager placed the window) and the
// window's size.
ScreenRect ScreenRectOf(const wxWindow& window);

}  // namespace tarvix
