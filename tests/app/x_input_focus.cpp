/*
 * Asks the X server, over a connection opened and closed within each call, which window has the
 * focus, and climbs the window tree to tell whether one window lies inside another.
 */
#include "app/x_input_focus.h"

#include <X11/Xlib.h>

namespace tarvix::test {

unsigned long InputFocusWindow() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  XCloseDisplay(display);
  return focus;
}

bool IsInsideWindow(unsigned long window, unsigned long ancestor) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool inside = false;
  Window current = window;
  while (current > 1 && !inside) {
    inside = current == ancestor;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, current, &root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    // A child of the root has no further ancestor worth trying, so 0 ends the climb.
    current = parent == root ? 0 : parent;
  }
  XCloseDisplay(display);
  return inside;
}

}  // namespace tarvix::test
