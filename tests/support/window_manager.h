#pragma once
// A real window manager (openbox) on the test's X display for the length of one test: the behaviour a window
// manager takes part in (full screen, stacking, activation, maximising, placement) is tested where users live.
#include <gtest/gtest.h>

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

// Asks the window manager to activate a window, as a taskbar or pager does when the user picks it there (a
// minimised window comes back). Nothing happens without a window manager.
void RequestActivation(unsigned long window);

// Whether an X11 window is mapped (its map state is not IsUnmapped); false when it does not exist.
bool IsMapped(unsigned long window);

// Where a window test runs: on the bare X server, or under openbox started for the test.
enum class Desk { kBareServer, kOpenbox };
inline const auto kBothDesks = ::testing::Values(Desk::kBareServer, Desk::kOpenbox);
// "BareServer" or "Openbox", for the names of the test cases.
std::string DeskName(const ::testing::TestParamInfo<Desk>& info);

// A fixture's part for tests that run on both desks: the window manager, when the parameter asks for one, runs
// from StartDesk (call it first in SetUp; the test fails at once, saying why, when openbox cannot start) to
// EndDesk (call it last in TearDown, after the test's windows are gone).
class OnDesk : public ::testing::WithParamInterface<Desk> {
 protected:
  void StartDesk();
  void EndDesk() { manager_.reset(); }
  bool HasWindowManager() const { return GetParam() == Desk::kOpenbox; }

 private:
  std::unique_ptr<WindowManager> manager_;
};

}  // namespace tarvix::test
