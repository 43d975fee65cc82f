#pragma once
// A shown window's place and size on the screen, as the docking and snapping rules take them.
#include "platform/window_geometry.h"

class wxWindow;

namespace tarvix {

// The display server's position (the toolkit's copy can miss where a window manager placed the window) and the
// window's size.
ScreenRect ScreenRectOf(const wxWindow& window);

}  // namespace tarvix
