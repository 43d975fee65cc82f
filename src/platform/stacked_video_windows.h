#pragma once
// Two X11 windows stacked in a video pane, one for each of a channel's two players: the one on top is seen, the
// other takes the picture of the player that prepares the next recording, unseen. Raising the other one is the
// switch. Pointer events fall through both to the pane.
#include <cstdint>

namespace tarvix {

class StackedVideoWindows {
 public:
  // Two windows filling `pane` (a native X11 window, `width` by `height`), the first on top. Nothing when the
  // display cannot be reached (Window then returns 0).
  StackedVideoWindows(std::uint32_t pane, int width, int height);
  ~StackedVideoWindows();
  StackedVideoWindows(const StackedVideoWindows&) = delete;
  StackedVideoWindows& operator=(const StackedVideoWindows&) = delete;

  std::uint32_t Window(int index) const { return windows_[index & 1]; }
  // Both follow the pane's size.
  void Resize(int width, int height);
  // Window `index` goes on top, at once. Any thread.
  void Show(int index);

 private:
  void* display_ = nullptr;  // a connection of our own: Show runs on the players' threads
  std::uint32_t windows_[2] = {0, 0};
};

}  // namespace tarvix
