#pragma once
// The real program run as a user runs it, watched from outside through an X display: its main window appears, the
// panes play both cameras of a recording, and closing the window ends the program cleanly.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/x11_windows.h"

namespace tarvix::test {

struct ProgramStart {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  // Added to the test's own environment; a bare name ("NAME") removes that variable.
  std::vector<std::string> environment;
  // The X display the program's windows are looked for on; the default one when empty.
  std::string display;
};

// The environment the tests start the program with: the sanitizer options, players that play silently and no
// session bus, then `extra` ("NAME=value", or a bare NAME that removes the variable).
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& extra = {});

// How many main windows of the program are on the display (the default one when empty).
int MainWindowCount(const std::string& display = {});

// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Starts the program, waits for its main window, runs `while_shown` with it, closes it as a window manager does and
// expects the program to end with exit code 0 and no report of a fault on its standard error.
void ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(
    const ProgramStart& start, const std::function<void(const X11WindowInfo&)>& while_shown = {});

// Expects the large pane to show the front camera (tinted red) and the small pane the rear camera (tinted blue) of a
// recording from the recording maker, waiting a while for each.
void ExpectPanesShowBothCameras(const X11WindowInfo& main_window, const std::string& display = {});

// The first recording of the shared demo card, by path.
std::filesystem::path FirstDemoRecording();

}  // namespace tarvix::test
