// On a Wayland session, the default of current desktops, the program started directly (not through its launcher)
// still gets X11 windows through XWayland, so the media players draw inside its panes. The session is Weston's
// headless compositor with XWayland; the panes are read back from the X server, as a screenshot of the window would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/program_window.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

// A Wayland compositor with no screen, and its XWayland server; ended with the test.
class HeadlessWaylandSession {
 public:
  HeadlessWaylandSession() {
    // The runtime folder must be private to its user, or Wayland clients refuse it.
    fs::permissions(runtime_.path(), fs::perms::owner_all, fs::perm_options::replace);
    // XWayland puts its socket where every X server does; a machine that never ran one may lack the folder.
    if (!fs::exists("/tmp/.X11-unix") && mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    compositor_ = std::make_unique<ChildProcess>(
        "/usr/bin/weston",
        std::vector<std::string>{"--backend=headless-backend.so", "--xwayland", "--socket=" + std::string(kSocket),
                                 "--width=1600", "--height=1000", "--idle-time=0"},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.path().string(), "WAYLAND_DISPLAY", "DISPLAY"},
        log_file());
    const std::string listening = "xserver listening on display ";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (compositor_->Running() && std::chrono::steady_clock::now() < end) {
      const std::string log = Log();
      if (const auto at = log.find(listening); at != std::string::npos) {
        const auto start = at + listening.size();
        x_display_ = log.substr(start, log.find_first_of(" \n", start) - start);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~HeadlessWaylandSession() { compositor_->Terminate(std::chrono::seconds(10)); }

  // The X display of its XWayland server; empty when the session did not come up.
  const std::string& x_display() const { return x_display_; }
  // What a program started in this session has, as on a user's Wayland desktop.
  std::vector<std::string> ClientEnvironment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_.path().string(), "WAYLAND_DISPLAY=" + std::string(kSocket),
            "DISPLAY=" + x_display_};
  }
  std::string Log() const {
    std::ifstream in(log_file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static constexpr const char* kSocket = "wayland-tarvix-test";
  fs::path log_file() const { return log_.path() / "weston.log"; }

  TempDir runtime_;
  TempDir log_;
  std::unique_ptr<ChildProcess> compositor_;
  std::string x_display_;
};

TEST(WaylandSession, TheProgramStartedDirectlyPlaysBothCamerasInsideItsPanes) {
  HeadlessWaylandSession session;
  ASSERT_FALSE(session.x_display().empty()) << "the Wayland session did not come up:\n" << session.Log();
  ProgramStart start{BuildPath("tarvix"), {FirstDemoRecording().string()}, session.ClientEnvironment(),
                     session.x_display()};
  start.environment.push_back("GDK_BACKEND");  // as on a user's desktop: not set
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(start, [&](const X11WindowInfo& main_window) {
    ExpectPanesShowBothCameras(main_window, session.x_display());
    // Given no window of the program's, the media players would open windows of their own.
    for (const auto& window : ViewableTitledWindows(session.x_display()))
      EXPECT_EQ(window.title.find("VLC"), std::string::npos) << "a window of its own: " << window.title;
  });
}

}  // namespace
}  // namespace tarvix::test
