// Benchmark of the zoom as the user sees it, in the program's own main window (needs an X display; see
// tools/bench-zoom.sh):
//  - the processor time of the whole process playing a recording for a while at 1x and at 8x (a ratio: zooming
//    should cost no more than the whole picture), rounds alternating so that the machine's load falls on both;
//  - the time from a wheel step (sent through the X server, as a mouse would) to its new picture on the screen
//    (read back from the screen, not an inner event), while playing (against one frame interval) and while paused
//    (against 100 ms).
// The recording's front picture must be four coloured quarters (make-recording --front-quarters): with the pointer
// at the top right (green) quarter's centre, one step in (1x to 1.5x) moves the border between red and green left
// past a point of the pane, which turns from red to green, and one step out turns it red again.
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_frame.h"
#include "app/main_window_commands.h"
#include "app/main_window_parts.h"
#include "app/tarvix_app.h"
#include "app/zoom_view.h"
#include "platform/gdk_backend.h"
#include "platform/x11_threads.h"
#include "playback/player.h"

// Last: Xlib's macros (None, Status, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  std::string recording;
  double seconds = 10;  // of playing per measurement of processor time
  int rounds = 2;
  int steps = 10;       // wheel steps in and out each, playing and paused
  double fps = 25;
};

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double ProcessSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

enum class Colour { kRed, kGreen, kOther };

// The screen as the user sees it, through a connection of the benchmark's own; and the mouse, through the X
// server's test extension, so that the program gets its wheel as from a real mouse.
class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {}
  ~Screen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool Ok() const { return display_ != nullptr; }

  // The colour of a 3x3 patch of the screen around a point.
  Colour At(const wxPoint& at) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), at.x - 1, at.y - 1, 3, 3, AllPlanes, ZPixmap);
    if (image == nullptr) return Colour::kOther;
    long red = 0, green = 0, blue = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        red += static_cast<long>((pixel >> 16) & 0xff);
        green += static_cast<long>((pixel >> 8) & 0xff);
        blue += static_cast<long>(pixel & 0xff);
      }
    XDestroyImage(image);
    red /= 9, green /= 9, blue /= 9;
    if (red > 180 && green < 80 && blue < 80) return Colour::kRed;
    if (red < 80 && green > 180 && blue < 80) return Colour::kGreen;
    return Colour::kOther;
  }

  void MoveTo(const wxPoint& at) {
    XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
    XFlush(display_);
  }
  // One notch of the wheel: up (in) or down (out).
  void Wheel(bool up) {
    const unsigned button = up ? 4 : 5;
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_;
};

int g_result = 1;

class ZoomBenchApp : public TarvixApp {
 public:
  explicit ZoomBenchApp(Options options) : options_(std::move(options)) {}

  bool OnInit() override {
    if (!TarvixApp::OnInit()) return false;
    CallAfter([this] {
      const fs::path path(options_.recording);
      main_window.frame->OpenRecording(wxString::FromUTF8(path.string()), wxString::FromUTF8(path.filename().string()));
      worker_ = std::thread([this] {
        const bool ok = Measure();
        CallAfter([this, ok] { Finish(ok); });
      });
    });
    return true;
  }

 protected:
  std::optional<std::string> BrowseForCardFolder() override { return std::nullopt; }

 private:
  // Runs `work` on the GUI thread and gives back its result.
  template <typename Work>
  auto OnGui(Work work) -> decltype(work()) {
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    CallAfter([task] { (*task)(); });
    return result.get();
  }

  // Waits (on the worker) until `ready`; false after `limit_s`.
  static bool WaitFor(const std::function<bool()>& ready, double limit_s) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(static_cast<int>(limit_s * 1000));
    while (!ready()) {
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  wxPoint PanePoint(double across, double down) {
    return OnGui([&] {
      wxWindow* pane = main_window.videoplayer0;
      const wxSize size = pane->GetSize();
      return pane->GetScreenPosition() +
             wxPoint(static_cast<int>(size.x * across), static_cast<int>(size.y * down));
    });
  }
  double Factor() { return OnGui([this] { return main_window.frame->Zoom().Zoom().Of(0).Factor(); }); }
  int FrontState() { return OnGui([this] { return main_window.frame->Player(0).GetState(); }); }

  // Processor time of the whole process (the players' threads included) over the given seconds of playing.
  double PlayingSeconds() {
    const double before = ProcessSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(options_.seconds * 1000)));
    return ProcessSeconds() - before;
  }

  // Turns the wheel until the front camera's factor is `factor`, and waits for the picture of it.
  bool ZoomTo(double factor) {
    while (Factor() != factor) {
      const double before = Factor();
      screen_.Wheel(factor > before);
      if (!WaitFor([&] { return Factor() != before; }, 10)) return false;
    }
    const wxPoint centre = PanePoint(0.5, 0.5), red = PanePoint(0.25, 0.25);
    return WaitFor([&] { return factor == 1 ? screen_.At(red) == Colour::kRed : screen_.At(centre) == Colour::kGreen; },
                   10);
  }

  // The time from each wheel step (in and out by turns) to the picture it gives on the screen.
  std::optional<std::vector<double>> StepTimes() {
    const wxPoint probe = PanePoint(0.44, 0.25);
    std::vector<double> times;
    for (int i = 0; i < 2 * options_.steps; ++i) {
      const bool in = i % 2 == 0;
      if (screen_.At(probe) != (in ? Colour::kRed : Colour::kGreen)) {
        std::fprintf(stderr, "bench-zoom: the pane does not show the picture expected before step %d\n", i);
        return std::nullopt;
      }
      const Clock::time_point start = Clock::now();
      screen_.Wheel(in);
      const Colour after = in ? Colour::kGreen : Colour::kRed;
      if (!WaitFor([&] { return screen_.At(probe) == after; }, 10)) {
        std::fprintf(stderr, "bench-zoom: step %d showed no new picture in 10 s\n", i);
        return std::nullopt;
      }
      times.push_back(MsBetween(start, Clock::now()));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a user's pace between notches
    }
    return times;
  }

  void PrintSteps(const char* when, const std::vector<double>& times, double target_ms) {
    const double median = Quantile(times, 0.5);
    std::printf("wheel step to picture, %s: median %.1f ms, 90%% %.1f ms, max %.1f ms (%zu steps); target %.0f ms, "
                "median/target %.2f\n",
                when, median, Quantile(times, 0.9), Quantile(times, 1), times.size(), target_ms, median / target_ms);
  }

  bool Measure() {
    if (!screen_.Ok()) return false;
    std::printf("load average at start: %s\n", LoadAverage().c_str());
    if (!WaitFor([&] { return FrontState() == tarvix::kStatePlaying; }, 30)) {
      std::fprintf(stderr, "bench-zoom: the recording did not play\n");
      return false;
    }
    const wxPoint red = PanePoint(0.25, 0.25), green = PanePoint(0.75, 0.25);
    if (!WaitFor([&] { return screen_.At(red) == Colour::kRed && screen_.At(green) == Colour::kGreen; }, 30)) {
      std::fprintf(stderr, "bench-zoom: the pane does not show the four quarters\n");
      return false;
    }
    screen_.MoveTo(green);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::vector<double> whole, zoomed;
    for (int round = 0; round < options_.rounds; ++round) {
      for (const double factor : {1.0, 8.0}) {
        if (!ZoomTo(factor)) {
          std::fprintf(stderr, "bench-zoom: could not zoom to %gx\n", factor);
          return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        (factor == 1 ? whole : zoomed).push_back(PlayingSeconds());
      }
    }
    const auto list = [](const std::vector<double>& v) {
      std::string text;
      for (const double s : v) text += (text.empty() ? "" : " / ") + std::to_string(s).substr(0, 5);
      return text;
    };
    const double whole_s = Quantile(whole, 0.5), zoomed_s = Quantile(zoomed, 0.5);
    std::printf("processor time playing %.0f s: 1x %s s, 8x %s s; 8x/1x %.2f (target <= 1)\n", options_.seconds,
                list(whole).c_str(), list(zoomed).c_str(), zoomed_s / whole_s);

    if (!ZoomTo(1)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto playing = StepTimes();
    if (!playing || FrontState() != tarvix::kStatePlaying) {
      std::fprintf(stderr, "bench-zoom: the steps while playing failed (or the recording ended)\n");
      return false;
    }
    OnGui([this] { main_window.frame->Execute(tarvix::MainCommand::kPlayPause); });
    if (!WaitFor([&] { return FrontState() == tarvix::kStatePaused; }, 30)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto paused = StepTimes();
    if (!paused) return false;
    PrintSteps("playing", *playing, 1000 / options_.fps);
    PrintSteps("paused", *paused, 100);
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return true;
  }

  void Finish(bool ok) {
    worker_.join();
    g_result = ok ? 0 : 1;
    if (main_window.frame != nullptr) main_window.frame->Destroy();
    ExitMainLoop();
  }

  Options options_;
  Screen screen_;
  std::thread worker_;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--seconds" && has_value) o->seconds = std::atof(argv[++i]);
    else if (arg == "--rounds" && has_value) o->rounds = std::atoi(argv[++i]);
    else if (arg == "--steps" && has_value) o->steps = std::atoi(argv[++i]);
    else if (arg == "--fps" && has_value) o->fps = std::atof(argv[++i]);
    else if (o->recording.empty() && arg[0] != '-') o->recording = arg;
    else return false;
  }
  return !o->recording.empty() && o->seconds > 0 && o->rounds > 0 && o->steps > 0 && o->fps > 0;
}

// The program reads its settings from the home folder: a temporary one keeps the user's untouched.
fs::path MakeTemporaryHome() {
  char pattern[] = "/tmp/bench-zoom-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) return {};
  const fs::path home = made;
  fs::create_directories(home / "Desktop");
  fs::create_directories(home / "config");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_DESKTOP_DIR", (home / "Desktop").c_str(), 1);
  return home;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: bench-zoom RECORDING [--seconds S] [--rounds N] [--steps N] [--fps F]\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tarvix::SelectX11BackendUnlessChosen();
  tarvix::KeepToolkitFromOpenGlUnlessChosen();
  tarvix::EnableX11Threads();
  const fs::path home = MakeTemporaryHome();
  auto* app = new ZoomBenchApp(options);
  wxApp::SetInstance(app);
  int toolkit_argc = 1;
  char* toolkit_argv[] = {argv[0], nullptr};
  const int exit_code = wxEntry(toolkit_argc, toolkit_argv);
  std::error_code error;
  if (!home.empty()) fs::remove_all(home, error);
  return exit_code != 0 ? exit_code : g_result;
}
