#pragma once
// An X display connection that closes itself, and a scope in which X errors are ignored, for the test helpers
// that look at windows directly. Include after <X11/Xlib.h>, in source files only (its macros clash with others).
#include <X11/Xlib.h>

#include <memory>

namespace tarvix::test {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Windows may vanish while they are looked at; such errors are expected and not fatal here.
class IgnoredXErrors {
 public:
  IgnoredXErrors() : previous_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
  ~IgnoredXErrors() { XSetErrorHandler(previous_); }
  IgnoredXErrors(const IgnoredXErrors&) = delete;
  IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

 private:
  XErrorHandler previous_;
};

}  // namespace tarvix::test
