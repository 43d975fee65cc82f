#pragma once
// A real window manager (openbox) on the test's X display for the length of one test: the behaviour a window
// manager takes part in (full screen, stacking, activation, maximising, placement) is tested where users live.
#include <memory>
#include <string>

namespace tarvix::test {

class ChildProcess;
class TempDir;

class WindowManager {
 public:
  // Starts openbox with its stock configuration and waits, within a bounded time, until it manages the screen.
  // Error() tells why when it does not (not installed, another manager runs, it died or never took over).
  WindowManager();
  // Asks it to end (killed when it does not) and waits, bounded, until the screen has no manager any more.
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<TempDir> folder_;
  std::unique_ptr<ChildProcess> process_;
  std::string error_;
};

// Whether a window manager manages the default display's screen now (it owns the screen's WM_S0 selection).
bool WindowManagerRuns();

// The name a window manager gives itself (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window); empty with none.
std::string WindowManagerName();

// The window states (_NET_WM_STATE atoms, such as "_NET_WM_STATE_FULLSCREEN") a window manager has set on a window.
std::string WindowStates(unsigned long window);

// Whether an X11 window is mapped (its map state is not IsUnmapped); false when it does not exist.
bool IsMapped(unsigned long window);

}  // namespace tarvix::test
