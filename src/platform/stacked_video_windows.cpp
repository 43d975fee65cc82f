#include "platform/stacked_video_windows.h"

#include <X11/Xlib.h>

namespace tarvix {
namespace {

// The media library draws into a window of its own inside ours, painted black whenever it is uncovered. Without a
// background the server leaves what the screen showed there (the last picture of the player before) until the
// library draws its next picture, instead of a black frame.
void LeaveUnpainted(Display* display, ::Window window) {
  XSetWindowBackgroundPixmap(display, window, None);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned i = 0; i < count; ++i) LeaveUnpainted(display, children[i]);
  if (children != nullptr) XFree(children);
}

}  // namespace

StackedVideoWindows::StackedVideoWindows(std::uint32_t pane, int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || pane == 0) {
    if (display != nullptr) XCloseDisplay(display);
    return;
  }
  display_ = display;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  // No event mask: clicks, the wheel and motion reach the pane as before.
  attributes.event_mask = NoEventMask;
  for (std::uint32_t& window : windows_) {
    window = static_cast<std::uint32_t>(XCreateWindow(display, pane, 0, 0, width > 0 ? width : 1,
                                                      height > 0 ? height : 1, 0, CopyFromParent, InputOutput,
                                                      CopyFromParent, CWBackPixmap | CWEventMask, &attributes));
    XMapWindow(display, window);
  }
  XRaiseWindow(display, windows_[0]);
  XSync(display, False);
}

StackedVideoWindows::~StackedVideoWindows() {
  if (display_ == nullptr) return;
  Display* display = static_cast<Display*>(display_);
  for (std::uint32_t window : windows_) XDestroyWindow(display, window);
  XCloseDisplay(display);
}

void StackedVideoWindows::Resize(int width, int height) {
  if (display_ == nullptr || width <= 0 || height <= 0) return;
  Display* display = static_cast<Display*>(display_);
  for (std::uint32_t window : windows_) XResizeWindow(display, window, width, height);
  XFlush(display);
}

void StackedVideoWindows::Show(int index) {
  if (display_ == nullptr) return;
  Display* display = static_cast<Display*>(display_);
  LeaveUnpainted(display, windows_[index & 1]);
  XRaiseWindow(display, windows_[index & 1]);
  XFlush(display);
}

}  // namespace tarvix
