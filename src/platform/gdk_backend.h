#pragma once
// Picks the toolkit's X11 back end on every desktop: the media players draw into the panes' X11 windows, which a
// Wayland window does not have. On a Wayland session the program then runs through XWayland.

namespace tarvix {

// Sets GDK_BACKEND to x11 unless the user named back ends there. Call before the toolkit starts.
void SelectX11BackendUnlessChosen();

}  // namespace tarvix
