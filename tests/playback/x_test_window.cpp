/*
 * Each window object opens its own X connection, maps a black window on the default screen and
 * releases both when destroyed. A failed connection leaves the id at zero, which IsOpen() reports.
 */
#include "playback/x_test_window.h"

#include <X11/Xlib.h>

namespace tarvix::test {

void InitX11Threads() { XInitThreads(); }

XTestWindow::XTestWindow(int width, int height, int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  display_ = display;
  const int screen = DefaultScreen(display);
  id_ = static_cast<std::uint32_t>(XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                                       BlackPixel(display, screen), BlackPixel(display, screen)));
  XMapWindow(display, id_);
  // Wait until the server has handled both requests, so that other connections can use the id.
  XSync(display, False);
}

XTestWindow::~XTestWindow() {
  if (display_ == nullptr) return;
  Display* display = static_cast<Display*>(display_);
  if (id_ != 0) XDestroyWindow(display, id_);
  XCloseDisplay(display);
}

}  // namespace tarvix::test
