// The switch between the recordings of a drive as seen on the screen, and the memory a drive takes while the next
// recording is prepared. The viewer plays a drive of maker recordings (frame codes numbered on across them) on its
// four players in stacked windows, as in the program; the screen is read back all the while.
//   bench-drive-switch [--sizes WxH,WxH] [--fps N] [--seconds S] [--parts N]
//     prints, per size, the interval between new pictures inside a recording (median) and the longest one around
//     each switch, against the target of one frame interval + 40 ms, the pictures that never showed at the
//     switch and how far apart the cameras were there; then the same for players without a prepared recording.
//   bench-drive-switch --memory [--sizes WxH]
//     the resident memory of a process playing a drive with the next recording prepared, against one playing a
//     single recording (each in a process of its own, a few samples each).
// Needs an X display.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/stacked_video_windows.h"
#include "playback/channel_player.h"
#include "playback/viewer.h"
#include "recording_kit/video_source.h"

// Last: X11's macros would break the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Size {
  int width = 0, height = 0;
};

std::vector<Size> ParseSizes(const std::string& text) {
  std::vector<Size> sizes;
  std::stringstream in(text);
  std::string one;
  while (std::getline(in, one, ',')) {
    Size size;
    if (std::sscanf(one.c_str(), "%dx%d", &size.width, &size.height) == 2) sizes.push_back(size);
  }
  return sizes;
}

// The panes as the main window has them: a large front one and a small rear one, both 16:9.
constexpr Size kFrontPane{640, 360};
constexpr Size kRearPane{320, 180};

struct MadeDrive {
  fs::path folder;
  std::shared_ptr<tarvix::Drive> drive;
  ~MadeDrive() {
    std::error_code error;
    if (!folder.empty()) fs::remove_all(folder, error);
  }
};

// `parts` recordings of `seconds` each, their frame codes counting on from one to the next.
bool MakeDrive(const Size& size, int fps, int seconds, int parts, MadeDrive* out) {
  char pattern[] = "/tmp/bench-drive-switch-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  out->folder = pattern;
  out->drive = std::make_shared<tarvix::Drive>();
  out->drive->start = {2021, 5, 15, 13, 0, 0};
  for (int i = 0; i < parts; ++i) {
    tarvix::kit::VideoOptions options;
    options.seconds = seconds;
    options.width = size.width;
    options.height = size.height;
    options.fps = fps;
    options.frame_code = true;
    options.first_frame = i * seconds * fps;
    char name[64];
    std::snprintf(name, sizeof name, "Rec_21_05_15_13_%02d_%02d.ts", (i * seconds) / 60, (i * seconds) % 60);
    const fs::path path = out->folder / name;
    std::string error;
    if (!tarvix::kit::MakeVideo(options, path.string(), &error)) {
      std::fprintf(stderr, "bench-drive-switch: %s\n", error.c_str());
      return false;
    }
    tarvix::DrivePart part;
    part.path = path.string();
    part.offset_ms = static_cast<std::int64_t>(i) * seconds * 1000;
    part.length_ms = seconds * 1000;
    out->drive->parts.push_back(part);
  }
  return true;
}

// The frame code along the bottom left of a picture shown `width` by `height` (16:9, as the recording): -1 when
// its boxes are not plain black or white (no picture yet, or one being drawn).
int ReadFrameCode(Display* display, unsigned long window, const Size& pane) {
  const double box = pane.height / 9.0;
  const int strip = static_cast<int>(box);
  XImage* image = XGetImage(display, window, 0, pane.height - strip, static_cast<unsigned>(box * 14 + 1),
                            static_cast<unsigned>(strip), AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  int code = 0;
  for (int bit = 0; bit < tarvix::kit::kFrameCodeBits; ++bit) {
    const unsigned long pixel =
        XGetPixel(image, static_cast<int>((bit + 0.5) * box), strip / 2);
    const int sum = static_cast<int>((pixel >> 16) & 0xff) + static_cast<int>((pixel >> 8) & 0xff) +
                    static_cast<int>(pixel & 0xff);
    if (sum > 600) {
      code |= 1 << bit;
    } else if (sum > 150) {
      code = -1;
      break;
    }
  }
  XDestroyImage(image);
  return code;
}

struct Shown {
  double at_ms;
  int front;
  int rear;
};

class ScreenReader {
 public:
  ScreenReader(unsigned long front, unsigned long rear) : front_(front), rear_(rear) {
    thread_ = std::thread([this] { Run(); });
  }
  ~ScreenReader() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  Clock::time_point Start() const { return start_; }
  const std::vector<Shown>& Pictures() const { return shown_; }

 private:
  void Run() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    int last = -2;
    while (!stop_) {
      const int front = ReadFrameCode(display, front_, kFrontPane);
      const int rear = ReadFrameCode(display, rear_, kRearPane);
      if (front >= 0 && front != last) {
        last = front;
        shown_.push_back({MsBetween(start_, Clock::now()), front, rear});
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);
  }

  unsigned long front_, rear_;
  Clock::time_point start_ = Clock::now();
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<Shown> shown_;
};

// Two top-level windows standing for the panes, each with its two stacked windows.
struct Panes {
  Display* display = XOpenDisplay(nullptr);
  unsigned long front = 0, rear = 0;
  std::unique_ptr<tarvix::StackedVideoWindows> front_windows, rear_windows;

  Panes() {
    if (display == nullptr) return;
    const unsigned long black = BlackPixel(display, DefaultScreen(display));
    front = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kFrontPane.width, kFrontPane.height, 0,
                                black, black);
    rear = XCreateSimpleWindow(display, DefaultRootWindow(display), kFrontPane.width + 10, 0, kRearPane.width,
                               kRearPane.height, 0, black, black);
    XMapWindow(display, front);
    XMapWindow(display, rear);
    XSync(display, False);
    front_windows = std::make_unique<tarvix::StackedVideoWindows>(static_cast<std::uint32_t>(front),
                                                                  kFrontPane.width, kFrontPane.height);
    rear_windows = std::make_unique<tarvix::StackedVideoWindows>(static_cast<std::uint32_t>(rear), kRearPane.width,
                                                                 kRearPane.height);
  }
  ~Panes() {
    front_windows.reset();
    rear_windows.reset();
    if (display != nullptr) XCloseDisplay(display);
  }

  std::unique_ptr<tarvix::Viewer> NewViewer(bool prepared) {
    auto viewer = std::make_unique<tarvix::Viewer>(tarvix::NewChannelPlayer(0, front_windows->Window(0)),
                                                   tarvix::NewChannelPlayer(1, rear_windows->Window(0)));
    if (prepared) {
      viewer->SetSecondPlayers(tarvix::NewChannelPlayer(0, front_windows->Window(1)),
                               tarvix::NewChannelPlayer(1, rear_windows->Window(1)), [this](int index) {
                                 front_windows->Show(index);
                                 rear_windows->Show(index);
                               });
    }
    return viewer;
  }
};

// Plays the drive through on the viewer, acting on the players' requests as the window's GUI thread does.
void PlayThrough(tarvix::Viewer& viewer, const std::shared_ptr<tarvix::Drive>& drive, double limit_s) {
  viewer.PlayDrive(drive, 0);
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(limit_s * 1000));
  while (Clock::now() < deadline) {
    const tarvix::ViewerState state = viewer.Sync();
    if (state.drive_part + 1 == drive->parts.size() && state.ended) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int MeasureSwitches(const Size& size, int fps, int seconds, int parts, bool prepared) {
  MadeDrive made;
  if (!MakeDrive(size, fps, seconds, parts, &made)) return 1;
  Panes panes;
  if (panes.display == nullptr) {
    std::fprintf(stderr, "bench-drive-switch: no X display\n");
    return 1;
  }
  std::unique_ptr<tarvix::Viewer> viewer = panes.NewViewer(prepared);
  ScreenReader reader(panes.front, panes.rear);
  PlayThrough(*viewer, made.drive, parts * seconds * 3.0 + 20);
  reader.Stop();
  viewer.reset();

  const std::vector<Shown>& shown = reader.Pictures();
  const int per_part = seconds * fps;
  const double frame_ms = 1000.0 / fps;
  // Inside the recordings: between pictures that are not within a second of a switch.
  std::vector<double> inside;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const int in_part = shown[i].front % per_part;
    if (shown[i].front / per_part == shown[i - 1].front / per_part && in_part > fps && in_part < per_part - fps)
      inside.push_back(shown[i].at_ms - shown[i - 1].at_ms);
  }
  std::printf("%dx%d at %d fps, %s: inside a recording %.1f ms between new pictures (median of %zu; a frame is "
              "%.1f ms)\n",
              size.width, size.height, fps,
              prepared ? "next recording prepared" : "without preparing (the next one opened at the end)",
              Median(inside), inside.size(), frame_ms);
  const double target = frame_ms + 40;
  int failures = 0;
  for (int part = 1; part < parts; ++part) {
    const int first = part * per_part;
    double longest = 0;
    int not_shown = 0, apart = 0;
    bool crossed = false;
    for (std::size_t i = 1; i < shown.size(); ++i) {
      // From half a second before the switch to a second after it.
      if (shown[i].front < first - fps / 2 || shown[i - 1].front > first + fps) continue;
      longest = std::max(longest, shown[i].at_ms - shown[i - 1].at_ms);
      if (shown[i - 1].front < first && shown[i].front >= first) {
        crossed = true;
        not_shown = shown[i].front - shown[i - 1].front - 1;
      }
      if (shown[i].rear >= 0) apart = std::max(apart, std::abs(shown[i].front - shown[i].rear));
    }
    if (!crossed) {
      std::printf("  switch %d: never seen on the screen\n", part);
      ++failures;
      continue;
    }
    std::printf("  switch %d: longest %.1f ms between new pictures (target %.1f ms: %s, %.2fx the frame interval), "
                "%d picture(s) not shown, cameras at most %d picture(s) apart\n",
                part, longest, target, longest <= target ? "met" : "missed", longest / frame_ms, not_shown, apart);
  }
  return failures > 0 ? 1 : 0;
}

// --- Memory ---

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// In a process of its own: plays the drive (prepared) or its first recording alone, and prints the resident memory
// sampled while the second half of the first recording plays (by then the next one is prepared).
int MemoryChild(bool prepared, const Size& size, int seconds) {
  MadeDrive made;
  if (!MakeDrive(size, 30, seconds, 2, &made)) return 1;
  Panes panes;
  if (panes.display == nullptr) return 1;
  std::unique_ptr<tarvix::Viewer> viewer = panes.NewViewer(prepared);
  if (prepared) {
    viewer->PlayDrive(made.drive, 0);
  } else {
    const std::string& path = made.drive->parts[0].path;
    viewer->OpenRecording(path, fs::path(path).filename().string());
  }
  std::vector<long> samples;
  const auto deadline = Clock::now() + std::chrono::seconds(seconds * 4 + 20);
  while (Clock::now() < deadline) {
    const tarvix::ViewerState state = viewer->Sync();
    if (state.drive_part > 0 || state.ended) break;
    if (state.position > 0.5f && state.position < 0.9f) samples.push_back(ResidentKb());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  viewer.reset();
  if (samples.empty()) return 1;
  std::printf("%ld\n", *std::max_element(samples.begin(), samples.end()));
  return 0;
}

long RunMemoryChild(const char* mode, const std::string& size) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, "--memory-child", mode, "--sizes", size};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(text.c_str()) : -1;
}

int MeasureMemory(const Size& size, int runs) {
  const std::string text = std::to_string(size.width) + "x" + std::to_string(size.height);
  std::vector<double> single, prepared;
  for (int run = 0; run < runs; ++run) {
    const long one = RunMemoryChild("single", text);
    const long two = RunMemoryChild("prepared", text);
    if (one <= 0 || two <= 0) {
      std::fprintf(stderr, "bench-drive-switch: a memory run failed\n");
      return 1;
    }
    single.push_back(one / 1024.0);
    prepared.push_back(two / 1024.0);
  }
  const double a = Median(single), b = Median(prepared);
  std::printf("%s memory (resident, median of %d): one recording playing %.1f MB; a drive playing with the next "
              "recording prepared %.1f MB; %.2fx, +%.1f MB\n",
              text.c_str(), runs, a, b, b / a, b - a);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  XInitThreads();
  std::vector<Size> sizes = ParseSizes("320x180,1280x720");
  int fps = 30, seconds = 4, parts = 4, runs = 3;
  bool memory = false;
  const char* memory_child = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--sizes" && more) sizes = ParseSizes(argv[++i]);
    else if (arg == "--fps" && more) fps = std::atoi(argv[++i]);
    else if (arg == "--seconds" && more) seconds = std::atoi(argv[++i]);
    else if (arg == "--parts" && more) parts = std::atoi(argv[++i]);
    else if (arg == "--runs" && more) runs = std::atoi(argv[++i]);
    else if (arg == "--memory") memory = true;
    else if (arg == "--memory-child" && more) memory_child = argv[++i];
    else {
      std::fprintf(stderr, "usage: bench-drive-switch [--memory] [--sizes WxH,...] [--fps N] [--seconds S] "
                           "[--parts N] [--runs N]\n");
      return 2;
    }
  }
  if (sizes.empty() || fps <= 0 || seconds <= 2 || parts < 2) return 2;
  // Without a sound server the front channel retries its output for every block; a silent one is what a test
  // machine has.
  setenv("PULSE_SERVER", "unix:/nonexistent", 0);
  if (memory_child != nullptr) return MemoryChild(std::strcmp(memory_child, "prepared") == 0, sizes[0], seconds);
  int status = 0;
  for (const Size& size : sizes) {
    if (memory) {
      status |= MeasureMemory(size, runs);
      continue;
    }
    status |= MeasureSwitches(size, fps, seconds, parts, true);
    // The peer: the same drive played by players that open each recording at the previous one's end.
    status |= MeasureSwitches(size, fps, seconds, parts, false);
  }
  return status;
}
