// The real program as one program of the desktop: a second start hands its recording to the window that runs and
// ends, --new-window still opens another window, and the command line's options print and end with their exit codes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/program_window.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

struct OptionCase {
  const char* option;
  int exit_code;
  const char* printed;  // on standard output for 0, on standard error otherwise
};

TEST(OneProgram, OptionsPrintAndEndWithTheirExitCodes) {
  const OptionCase cases[] = {
      {"--help", 0, "Usage: tarvix [OPTION...] [RECORDING]"},
      {"--version", 0, "tarvix 0.1.0"},
      {"--bogus", 2, "unknown option --bogus"},
      {"-x", 2, "Usage: tarvix"},
  };
  TempDir temp;
  for (const OptionCase& c : cases) {
    const auto out = temp.path() / "out.txt", errors = temp.path() / "err.txt";
    // No display: these answers need none.
    ChildProcess run("/bin/sh", {"-c", "exec \"$0\" \"$1\" > \"$2\"", BuildPath("tarvix").string(), c.option, out.string()},
                     {"DISPLAY", "WAYLAND_DISPLAY"}, errors);
    ASSERT_TRUE(run.Started());
    const std::optional<int> code = run.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(code) << c.option << " did not end";
    EXPECT_EQ(*code, c.exit_code) << c.option << ": " << ReadFile(errors);
    const std::string printed = ReadFile(c.exit_code == 0 ? out : errors);
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.option << " printed: " << printed;
  }
}

TEST(OneProgram, ASecondStartHandsItsRecordingToTheRunningWindowAndNewWindowOpensAnother) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_TRUE(bus) << "no session bus for the test";
  // Every start on the test's session bus, where the second finds the first.
  const std::vector<std::string> on_bus = {std::string("DBUS_SESSION_BUS_ADDRESS=") + bus};
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(
      {BuildPath("tarvix"), {}, on_bus, {}},
      [&](const X11WindowInfo& main_window) {
        TempDir temp;
        const auto errors = temp.path() / "second.txt";
        // From the recording's folder, by a relative name, as a file manager may start it.
        const std::filesystem::path recording = FirstDemoRecording();
        ChildProcess second("/bin/sh",
                            {"-c", "cd \"$1\" && exec \"$0\" \"$2\"", BuildPath("tarvix").string(),
                             recording.parent_path().string(), recording.filename().string()},
                            ProgramEnvironment(on_bus), errors);
        ASSERT_TRUE(second.Started());
        const std::optional<int> code = second.Wait(std::chrono::seconds(60));
        ASSERT_TRUE(code) << "the second start did not end: " << ReadFile(errors) << " windows: " << MainWindowCount();
        EXPECT_EQ(*code, 0) << ReadFile(errors);
        // The running window plays it; no second window came.
        ExpectPanesShowBothCameras(main_window);
        EXPECT_EQ(MainWindowCount(), 1);

        // Asked for, another window opens beside it.
        const auto third_errors = temp.path() / "third.txt";
        ChildProcess third(BuildPath("tarvix"), {"--new-window"}, ProgramEnvironment(on_bus), third_errors);
        ASSERT_TRUE(third.Started());
        EXPECT_TRUE(WaitFor([] { return MainWindowCount() == 2; }, std::chrono::seconds(90)))
            << ReadFile(third_errors);
        third.Terminate(std::chrono::seconds(20));
      });
}

}  // namespace
}  // namespace tarvix::test
