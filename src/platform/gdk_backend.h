#pragma once
// Picks the toolkit's X11 back end on every desktop: the media players draw into the panes' X11 windows, which a
// Wayland window does not have. On a Wayland session the program then runs through XWayland.

namespace tarvix {

// Sets GDK_BACKEND to x11 unless the user named back ends there. Call before the toolkit starts.
void SelectX11BackendUnlessChosen();

// Sets GDK_GL to disable unless the user set it: nothing in the program's windows draws with OpenGL, and GDK's
// look for a GL visual at start-up loads the OpenGL driver (with a software renderer, Mesa and LLVM: about 50 MB
// of memory and 40 ms before the window appears). Call before the toolkit starts.
void KeepToolkitFromOpenGlUnlessChosen();

}  // namespace tarvix
