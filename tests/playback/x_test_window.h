#pragma once
// A plain top-level X11 window for a player to show its video in, on the test's display (Xvfb in CI).
// Keeps the X11 headers out of the test files.
#include <cstdint>

namespace tarvix::test {

// Must run before anything else talks to the X server: the media library draws from its own threads.
void InitX11Threads();

class XTestWindow {
 public:
  XTestWindow(int width, int height, int x = 0, int y = 0);
  ~XTestWindow();
  XTestWindow(const XTestWindow&) = delete;
  XTestWindow& operator=(const XTestWindow&) = delete;

  bool IsOpen() const { return id_ != 0; }
  std::uint32_t Id() const { return id_; }

 private:
  void* display_ = nullptr;
  std::uint32_t id_ = 0;
};

}  // namespace tarvix::test
