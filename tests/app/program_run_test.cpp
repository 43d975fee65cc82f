// The real program, started as a user starts it: its main window appears on the display, and closing that window
// ends the program cleanly. Headless, the close request is sent straight to the window (WM_DELETE_WINDOW), which is
// what a window manager does when the user clicks the close button; no window manager is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/demo_card.h"
#include "app/program_window.h"
#include "skin/screen_pixels.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

constexpr const char* kMainTitle = "RAVAR EZA DARIRA";

std::vector<X11WindowInfo> WindowsOfProgram(const std::string& program) {
  std::vector<X11WindowInfo> mine;
  // Not a tooltip that the pointer resting on a button brought up.
  for (auto& window : ViewableTitledWindows())
    if (window.class_name == program && !window.popup) mine.push_back(window);
  return mine;
}

// Waits until the program shows its main window at its start-up size; generous, sanitizer builds start slowly.
std::optional<X11WindowInfo> WaitForMainWindow(ChildProcess& program) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < end && program.Running()) {
    for (const auto& window : WindowsOfProgram("tarvix"))
      if (window.title == kMainTitle && window.width == 964 && window.height == 768) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

// The program that ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed runs, while its main window shows.
pid_t running_program = -1;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts a program, waits for its main window, checks it while it shows, closes that window as a user would and
// expects a clean end.
void ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(
    const std::filesystem::path& program, const std::vector<std::string>& arguments = {},
    const std::function<void(const X11WindowInfo&)>& while_shown = {}) {
  const auto screen = ScreenSize();
  ASSERT_TRUE(screen) << "no X display";
  TempDir temp;
  const auto errors = temp.path() / "stderr.txt";
  std::vector<std::string> environment = SanitizerEnvironment();
  // The players play silently.
  environment.insert(environment.end(), {"ALSA_CONFIG_PATH=" TARVIX_SOURCE_DIR "/tests/playback/null-audio.conf",
                                         "PULSE_SERVER=unix:/nonexistent"});
  ChildProcess run(program, arguments, environment, errors);
  ASSERT_TRUE(run.Started());

  const auto main_window = WaitForMainWindow(run);
  ASSERT_TRUE(main_window) << "no main window appeared; standard error:\n" << ReadFile(errors);
  EXPECT_EQ(main_window->x, (screen->first - 964) / 2);
  EXPECT_EQ(main_window->y, (screen->second - 768) / 2);
  // Every skin file loaded: an unreadable one would have put an error box up beside the main window.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::string titles;
  for (const auto& window : WindowsOfProgram("tarvix")) titles += " \"" + window.title + "\"";
  ASSERT_EQ(titles, std::string(" \"") + kMainTitle + "\"") << "standard error:\n" << ReadFile(errors);
  running_program = run.Pid();
  if (while_shown) while_shown(*main_window);

  ASSERT_TRUE(SendCloseRequest(main_window->id));
  const auto exit_code = run.Wait(std::chrono::seconds(60));
  ASSERT_TRUE(exit_code) << "the program did not end after its main window was closed";
  const std::string error_text = ReadFile(errors);
  EXPECT_EQ(*exit_code, 0) << error_text;
  for (const char* problem : {"LeakSanitizer", "AddressSanitizer", "runtime error:", "CRITICAL", "Assert"})
    EXPECT_EQ(error_text.find(problem), std::string::npos) << problem << " in standard error:\n" << error_text;
}

TEST(ProgramRun, ShowsItsMainWindowAndEndsCleanlyWhenItIsClosed) {
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(BuildPath("tarvix"));
}

TEST(ProgramRun, StartsWithARecordingOnTheCommandLine) {
  // The recording need not exist; opening it is the main window's business and must not stop the start.
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(BuildPath("tarvix"), {"/media/카드/Event/EVT_240501_101500.ts"});
}

// The mean colour of a square around a point of the screen.
wxColour ScreenColourAround(int x, int y) {
  long red = 0, green = 0, blue = 0, count = 0;
  for (int dy = -20; dy <= 20; dy += 10) {
    for (int dx = -20; dx <= 20; dx += 10) {
      const wxColour pixel = ScreenPixel(x + dx, y + dy);
      if (!pixel.IsOk()) continue;
      red += pixel.Red();
      green += pixel.Green();
      blue += pixel.Blue();
      ++count;
    }
  }
  return count > 0 ? wxColour(red / count, green / count, blue / count) : wxColour();
}

// Waits until the screen passes the test.
bool ScreenComesTo(const std::function<bool()>& test) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!test()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Waits until the colour around a point of the screen passes the test.
bool ScreenShowsAround(int x, int y, const std::function<bool(const wxColour&)>& test, wxColour* seen) {
  return ScreenComesTo([&] {
    *seen = ScreenColourAround(x, y);
    return seen->IsOk() && test(*seen);
  });
}

// A fingerprint of what the screen shows in a rectangle (sum of its pixels, weighted by place).
long long ScreenPrint(const wxRect& area) {
  long long print = 0;
  for (int y = area.y; y < area.GetBottom(); y += 2)
    for (int x = area.x; x < area.GetRight(); x += 2) {
      const wxColour pixel = ScreenPixel(x, y);
      if (pixel.IsOk()) print += (x * 31 + y) * (pixel.Red() + 3 * pixel.Green() + 7 * pixel.Blue());
    }
  return print;
}

bool IsRed(const wxColour& c) { return c.Red() > c.Blue() + 60 && c.Red() > c.Green() + 40; }
bool IsBlue(const wxColour& c) { return c.Blue() > c.Red() + 60 && c.Blue() > c.Green() + 40; }

// What a newcomer sees first: the viewer started on the demo card's first recording plays the front camera
// (tinted red) in the large pane and the rear camera (tinted blue) in the small one.
TEST(ProgramRun, TheDemoPlaysBothCamerasOfItsFirstRecording) {
  std::vector<std::string> recordings;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedDemoCard()))
    if (entry.path().extension() == ".ts") recordings.push_back(entry.path().string());
  ASSERT_FALSE(recordings.empty());
  std::sort(recordings.begin(), recordings.end());
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(BuildPath("tarvix"), {recordings.front()},
                                                   [](const X11WindowInfo& main) {
    wxColour front, rear;
    EXPECT_TRUE(ScreenShowsAround(main.x + 3 + 320, main.y + 46 + 180, IsRed, &front))
        << "large pane shows " << ColourText(front);
    EXPECT_TRUE(ScreenShowsAround(main.x + 646 + 157, main.y + 79 + 117, IsBlue, &rear))
        << "small pane shows " << ColourText(rear);
  });
}

// Without any sound device the media library and the sound library repeat their errors for every try (half a
// megabyte in twenty seconds, 75 MB in a long session); the log keeps a few of each. A folder name that would steer
// a terminal reaches the log written out, and no recording's name is logged at all.
TEST(ProgramRun, WithoutASoundDeviceTheLogStaysSmallAndNamesNoRecording) {
  TempDir temp;
  const auto card = temp.path() / "card\x1b]0;owned\x07";
  std::filesystem::create_directories(card);
  const auto recording = card / "Rec_15_05_21_13_09_51.ts";
  std::filesystem::copy_file(SharedDemoCard() / "Rec" / "20150521_001" / "Rec_15_05_21_13_09_51.ts", recording);
  std::ofstream(temp.path() / "no-sound.conf") << "";
  const auto errors = temp.path() / "stderr.txt";
  std::vector<std::string> environment = SanitizerEnvironment();
  environment.insert(environment.end(), {"ALSA_CONFIG_PATH=" + (temp.path() / "no-sound.conf").string(),
                                         "PULSE_SERVER=unix:/nonexistent", "TARVIX_DIAGNOSTICS"});
  ChildProcess run(BuildPath("tarvix"), {recording.string()}, environment, errors);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(WaitForMainWindow(run)) << ReadFile(errors);
  // The sound output has been tried over and over when its errors are cut short.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ReadFile(errors).find("Unknown PCM default (no more messages like this)") == std::string::npos &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run.Terminate(std::chrono::seconds(30));
  const std::string log = ReadFile(errors);
  EXPECT_NE(log.find("Unknown PCM default (no more messages like this)"), std::string::npos) << log;
  EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 100) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << "a raw escape character reached the log";
  EXPECT_EQ(log.find("Rec_15_05_21_13_09_51"), std::string::npos) << log;
}

// Whether a process has the web engine's library mapped.
bool MapsWebEngine(pid_t pid) {
  return ReadFile("/proc/" + std::to_string(pid) + "/maps").find("libwebkit2gtk") != std::string::npos;
}

// The names of a process's descendants (as /proc/PID/stat gives them: at most 15 characters).
std::vector<std::string> DescendantNames(pid_t ancestor) {
  std::vector<std::pair<pid_t, std::pair<pid_t, std::string>>> processes;  // pid, parent, name
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string stat = ReadFile(entry.path() / "stat");
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    char state = 0;
    pid_t parent = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    processes.push_back({std::atoi(stat.c_str()), {parent, stat.substr(open + 1, close - open - 1)}});
  }
  std::vector<pid_t> family{ancestor};
  std::vector<std::string> names;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, parent_and_name] : processes)
      if (std::count(family.begin(), family.end(), parent_and_name.first) &&
          !std::count(family.begin(), family.end(), pid)) {
        family.push_back(pid);
        names.push_back(parent_and_name.second);
        grew = true;
      }
  }
  return names;
}

bool RunsWebProcess(pid_t pid) {
  for (const std::string& name : DescendantNames(pid))
    if (name.rfind("WebKit", 0) == 0) return true;
  return false;
}

// The web engine costs nothing to a user who never opens the map: playing a recording, the program has none of its
// libraries mapped and none of its processes running, and no OpenGL driver either, nor FFmpeg's libraries (the
// export module's). The map button starts the engine, and the page comes up (and the sanitizer build still ends
// cleanly after it ran).
TEST(ProgramRun, TheWebEngineStartsOnlyWhenTheMapIsShown) {
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(BuildPath("tarvix"), {FirstDemoRecording().string()},
                                                   [](const X11WindowInfo& main) {
    wxColour front;
    ASSERT_TRUE(ScreenShowsAround(main.x + 3 + 320, main.y + 46 + 180, IsRed, &front))
        << "large pane shows " << ColourText(front);
    EXPECT_FALSE(MapsWebEngine(running_program));
    EXPECT_FALSE(RunsWebProcess(running_program));
    // Nor an OpenGL driver, which the toolkit would load only to look for a GL visual (with a software renderer,
    // Mesa's and LLVM's 50 MB).
    const std::string maps = ReadFile("/proc/" + std::to_string(running_program) + "/maps");
    EXPECT_EQ(maps.find("_dri.so"), std::string::npos);
    EXPECT_EQ(maps.find("libavformat"), std::string::npos);

    MovePointer(main.x + 620 + 24, main.y + 3 + 19);  // btn_map_on
    ClickButton(1);
    EXPECT_TRUE(ScreenComesTo([] { return MapsWebEngine(running_program) && RunsWebProcess(running_program); }))
        << "no web engine after the map was shown";
  });
}

// The road of one recording in the real program: started on the demo card's first continuous recording, the user
// lists the parking recordings and then presses the event button; the list shows the card's one event recording,
// selected, and it plays in both panes.
TEST(ProgramRun, TheEventButtonPlaysTheDemoCardsEventRecordingInBothPanes) {
  std::vector<std::string> continuous;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedDemoCard()))
    if (entry.path().extension() == ".ts" && entry.path().filename().string().rfind("Rec_", 0) == 0)
      continuous.push_back(entry.path().string());
  ASSERT_FALSE(continuous.empty());
  std::sort(continuous.begin(), continuous.end());
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(BuildPath("tarvix"), {continuous.front()},
                                                   [](const X11WindowInfo& main) {
    // Where the skin puts the panes, the file name, the event and parking buttons and the list's first two rows.
    const wxPoint front(main.x + 3 + 320, main.y + 46 + 180), rear(main.x + 646 + 157, main.y + 79 + 117);
    const wxRect name(main.x + 654, main.y + 52, 228, 18);
    const wxPoint event_button(main.x + 807 + 37, main.y + 322 + 13), parking_button(main.x + 885 + 37, main.y + 322 + 13);
    const wxPoint first_row(main.x + 651 + 200, main.y + 379 + 2);  // above the row's text
    const wxRect second_row_name(main.x + 651 + 120, main.y + 379 + 23, 180, 22);
    wxColour seen;
    ASSERT_TRUE(ScreenShowsAround(front.x, front.y, IsRed, &seen)) << "large pane shows " << ColourText(seen);
    const long long continuous_name = ScreenPrint(name);
    // The parking button first: its recording's name is the other one a one-row list could show.
    MovePointer(parking_button.x, parking_button.y);
    ClickButton(1);
    ASSERT_TRUE(ScreenComesTo([&] { return ScreenPrint(name) != continuous_name; })) << "the name stayed";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long long parking_name = ScreenPrint(name);

    MovePointer(event_button.x, event_button.y);
    ClickButton(1);
    EXPECT_TRUE(ScreenComesTo([&] {
      const long long shown = ScreenPrint(name);
      return shown != continuous_name && shown != parking_name;
    })) << "the name of another kind of recording stayed";
    // One row, selected: the Event folder of the demo card holds one recording; below it the list is empty.
    wxColour selected;
    EXPECT_TRUE(ScreenComesTo([&] {
      selected = ScreenPixel(first_row.x, first_row.y);
      return selected.IsOk() && selected.Blue() > selected.Red() + 60;
    })) << "first row shows " << ColourText(selected);
    int text_pixels = 0;
    for (int y = second_row_name.y; y < second_row_name.GetBottom(); ++y)
      for (int x = second_row_name.x; x < second_row_name.GetRight(); x += 2)
        if (ScreenPixel(x, y) != wxColour(52, 52, 52)) ++text_pixels;
    EXPECT_EQ(text_pixels, 0) << "a second row is listed";
    EXPECT_TRUE(ScreenShowsAround(front.x, front.y, IsRed, &seen)) << "large pane shows " << ColourText(seen);
    EXPECT_TRUE(ScreenShowsAround(rear.x, rear.y, IsBlue, &seen)) << "small pane shows " << ColourText(seen);
  });
}

TEST(ProgramRun, InstalledForADesktopUserItStartsFromItsLauncher) {
  TempDir prefix;
  const auto log = prefix.path() / "install.log";
  ChildProcess install(TARVIX_CMAKE_COMMAND, {"--install", BuildPath("").string(), "--prefix", prefix.path().string()},
                       {}, log);
  ASSERT_EQ(install.Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
  const std::string entry = ReadFile(prefix.path() / "share/applications/tarvix.desktop");
  EXPECT_NE(entry.find("\nMimeType=video/mp2t;"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=\"" + (prefix.path() / "bin/tarvix").string() + "\" %f\n"), std::string::npos) << entry;
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(prefix.path() / "bin/tarvix");
}

}  // namespace
}  // namespace tarvix::test
