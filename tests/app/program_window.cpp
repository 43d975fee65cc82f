/*
 * Starts the program as a child process, finds its main window by polling an X display, and judges
 * it from outside by window titles, pixel colours, exit code and standard error. The central
 * helper waits for the window, hands it to the caller's check, sends a close request and then
 * examines how the process ended. Waiting is done by polling every 100 ms up to a deadline, so a
 * quick program is not held up and a stuck one fails the test.
 */
#include "app/program_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/demo_card.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

constexpr const char* kMainTitle = "RAVAR EZA DARIRA";

std::vector<X11WindowInfo> WindowsOfProgram(const std::string& display) {
  std::vector<X11WindowInfo> mine;
  for (auto& window : ViewableTitledWindows(display))
    if (window.class_name == "tarvix" && !window.popup) mine.push_back(window);  // no tooltips
  return mine;
}

// Waits until the program shows its main window at its start-up size; generous, sanitizer builds start slowly.
std::optional<X11WindowInfo> WaitForMainWindow(ChildProcess& program, const std::string& display) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // A program that has already ended stops the wait at once, so a crash at the start is reported
  // without sitting out the 90 seconds.
  while (std::chrono::steady_clock::now() < end && program.Running()) {
    for (const auto& window : WindowsOfProgram(display))
      if (window.title == kMainTitle && window.width == 964 && window.height == 768) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

std::string Text(const std::optional<Rgb>& colour) {
  if (!colour) return "nothing readable";
  return "rgb(" + std::to_string(colour->red) + ", " + std::to_string(colour->green) + ", " +
         std::to_string(colour->blue) + ")";
}

// Waits until the colour around a point of the window passes the test; a pane's picture can read black for a moment
// while the video output redraws.
bool WindowShowsAround(const X11WindowInfo& window, int x, int y, const std::string& display,
                       const std::function<bool(const Rgb&)>& test, std::optional<Rgb>* seen) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The colour is read before the deadline is checked, so at least one reading is made, and on
  // failure *seen holds the last one for the message.
  for (;;) {
    *seen = WindowColourAround(window.id, x, y, display);
    if (*seen && test(**seen)) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Red must lead both other channels by a margin, which rules out greys and black: (150, 60, 80)
// passes, as 150 > 140 and 150 > 100, while (120, 90, 50) fails because 120 is not above 130.
bool IsRed(const Rgb& c) { return c.red > c.blue + 60 && c.red > c.green + 40; }
bool IsBlue(const Rgb& c) { return c.blue > c.red + 60 && c.blue > c.green + 40; }

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int MainWindowCount(const std::string& display) {
  const std::vector<X11WindowInfo> windows = WindowsOfProgram(display);
  return static_cast<int>(
      std::count_if(windows.begin(), windows.end(), [](const X11WindowInfo& w) { return w.title == kMainTitle; }));
}

std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> environment = SanitizerEnvironment();
  environment.insert(environment.end(), {"ALSA_CONFIG_PATH=" TARVIX_SOURCE_DIR "/tests/playback/null-audio.conf",
                                         "PULSE_SERVER=unix:/nonexistent",
                                         "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"});
  // The caller's entries come last, after the defaults they may change or remove.
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

void ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(const ProgramStart& start,
                                                      const std::function<void(const X11WindowInfo&)>& while_shown) {
  // Declared before the process so that it is destroyed after it: the folder holding the error log
  // outlives the child on every early return of an ASSERT.
  TempDir temp;
  const auto errors = temp.path() / "stderr.txt";
  ChildProcess run(start.program, start.arguments, ProgramEnvironment(start.environment), errors);
  ASSERT_TRUE(run.Started()) << start.program;

  const auto main_window = WaitForMainWindow(run, start.display);
  ASSERT_TRUE(main_window) << "no main window appeared; standard error:\n" << ReadFile(errors);
  // A failed ASSERT inside the callback leaves only the callback; the window is still closed and
  // the ending still checked.
  if (while_shown) while_shown(*main_window);

  ASSERT_TRUE(SendCloseRequest(main_window->id, start.display));
  const auto exit_code = run.Wait(std::chrono::seconds(60));
  ASSERT_TRUE(exit_code) << "the program did not end after its main window was closed";
  // Read only after the exit, because LeakSanitizer writes its report while the process ends.
  const std::string error_text = ReadFile(errors);
  EXPECT_EQ(*exit_code, 0) << error_text;
  for (const char* problem : {"LeakSanitizer", "AddressSanitizer", "runtime error:", "CRITICAL", "Assert"})
    EXPECT_EQ(error_text.find(problem), std::string::npos) << problem << " in standard error:\n" << error_text;
}

void ExpectPanesShowBothCameras(const X11WindowInfo& main_window, const std::string& display) {
  // Where the skin puts the middle of the large and the small pane.
  std::optional<Rgb> front, rear;
  // Coordinates are relative to the window: the large pane is sampled at (323, 226), the small one
  // at (803, 196). EXPECT lets the second pane be checked even when the first fails.
  EXPECT_TRUE(WindowShowsAround(main_window, 3 + 320, 46 + 180, display, IsRed, &front))
      << "large pane shows " << Text(front);
  EXPECT_TRUE(WindowShowsAround(main_window, 646 + 157, 79 + 117, display, IsBlue, &rear))
      << "small pane shows " << Text(rear);
}

std::filesystem::path FirstDemoRecording() {
  std::vector<std::filesystem::path> recordings;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedDemoCard()))
    if (entry.path().extension() == ".ts") recordings.push_back(entry.path());
  EXPECT_FALSE(recordings.empty());
  // An empty path stands for an empty card, since min_element would then return the end iterator,
  // which must not be dereferenced.
  return recordings.empty() ? std::filesystem::path() : *std::min_element(recordings.begin(), recordings.end());
}

}  // namespace tarvix::test
