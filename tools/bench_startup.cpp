// Start-up as the user sees it: from starting a program until its first window is on the screen and painted (more
// than one colour in it: a window only mapped shows its plain background), or until a point of the screen shows
// the front camera's picture (tinted red by the recording maker). Each run starts the program
// afresh, watches the X display every 2 ms, then ends the program. Prints the median.
// Several programs take turns, run by run; one median each, in their order.
//   bench-startup window RUNS -- PROGRAM [ARGUMENTS...] [-- PROGRAM [ARGUMENTS...]]...
//   bench-startup picture X Y RUNS -- PROGRAM [ARGUMENTS...] [-- PROGRAM [ARGUMENTS...]]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Whether the screen shows more than one colour in the rectangle.
bool Painted(Display* display, int x, int y, int width, int height) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool painted = false;
  if (image->bits_per_pixel == 32) {
    const auto first = *reinterpret_cast<const std::uint32_t*>(image->data);
    for (int row = 0; row < height && !painted; ++row) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(image->data + row * image->bytes_per_line);
      for (int column = 0; column < width && !painted; ++column) painted = (line[column] & 0xffffff) != (first & 0xffffff);
    }
  } else {
    const unsigned long first = XGetPixel(image, 0, 0);
    for (int row = 0; row < height && !painted; ++row)
      for (int column = 0; column < width && !painted; ++column) painted = XGetPixel(image, column, row) != first;
  }
  XDestroyImage(image);
  return painted;
}

// A window of the size of a program's window (not a toolkit's 1x1 helper, not a tooltip) is viewable; with
// `painted`, also drawn.
bool ProgramWindowShown(Display* display, bool painted) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  const int screen_width = DisplayWidth(display, 0), screen_height = DisplayHeight(display, 0);
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable || a.override_redirect ||
        a.width < 100 || a.height < 50)
      continue;
    const int x = std::max(0, a.x), y = std::max(0, a.y);
    const int width = std::min(a.x + a.width, screen_width) - x, height = std::min(a.y + a.height, screen_height) - y;
    shown = !painted || (width > 1 && height > 1 && Painted(display, x, y, width, height));
  }
  if (children) XFree(children);
  return shown;
}

bool PointIsRed(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
  return red > blue + 60 && red > green + 40;
}

pid_t Start(char** command) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  return pid;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Times one start of `command`; false when nothing was seen within 60 s.
bool TimeOneStart(Display* display, bool picture, int x, int y, char** command, double* ms) {
  // Nothing of the run before stays on the screen.
  while (picture ? PointIsRed(display, x, y) : ProgramWindowShown(display, false))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(command);
  bool seen = false;
  while (!seen && Clock::now() - start < std::chrono::seconds(60)) {
    seen = picture ? PointIsRed(display, x, y) : ProgramWindowShown(display, true);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  *ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  End(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (std::strcmp(argv[1], "window") != 0 && std::strcmp(argv[1], "picture") != 0)) {
    std::fprintf(stderr, "usage: bench-startup window RUNS -- PROGRAM... [-- PROGRAM...]...\n"
                         "       bench-startup picture X Y RUNS -- PROGRAM... [-- PROGRAM...]...\n");
    return 2;
  }
  const bool picture = std::strcmp(argv[1], "picture") == 0;
  const int x = picture ? std::atoi(argv[2]) : 0, y = picture ? std::atoi(argv[3]) : 0;
  const int runs = std::max(1, std::atoi(argv[picture ? 4 : 2]));
  // The commands, each ended by the next "--" (replaced by the end of its argument list).
  std::vector<char**> commands;
  for (int i = picture ? 5 : 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") != 0) continue;
    argv[i] = nullptr;
    if (i + 1 < argc) commands.push_back(argv + i + 1);
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display || commands.empty()) return 1;
  // In turn, run by run, so that the machine's load drifts alike for every command; the first round fills the
  // page cache and is not counted.
  std::vector<std::vector<double>> times(commands.size());
  for (int run = 0; run <= runs; ++run) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      double ms = 0;
      if (!TimeOneStart(display, picture, x, y, commands[c], &ms)) {
        std::fprintf(stderr, "bench-startup: nothing seen within 60 s from %s\n", commands[c][0]);
        return 1;
      }
      if (run > 0) times[c].push_back(ms);
    }
  }
  for (std::vector<double>& command_times : times) {
    std::sort(command_times.begin(), command_times.end());
    std::printf("%.1f ", command_times[command_times.size() / 2]);
  }
  std::printf("\n");
  return 0;
}
