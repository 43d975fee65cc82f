// Start-up as the user sees it: from starting a program until its first window is on the screen, or until a point
// of the screen shows the front camera's picture (tinted red by the recording maker). Each run starts the program
// afresh, watches the X display every 2 ms, then ends the program. Prints the median.
//   bench-startup window RUNS -- PROGRAM [ARGUMENTS...]
//   bench-startup picture X Y RUNS -- PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A window of the size of a program's window (not a toolkit's 1x1 helper, not a tooltip) is viewable.
bool ProgramWindowShown(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        !attributes.override_redirect && attributes.width >= 100 && attributes.height >= 50)
      shown = true;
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

}  // namespace

int main(int argc, char** argv) {
  int dash = 1;
  while (dash < argc && std::strcmp(argv[dash], "--") != 0) ++dash;
  if (dash + 1 >= argc || dash < 3) {
    std::fprintf(stderr, "usage: bench-startup window RUNS -- PROGRAM...\n"
                         "       bench-startup picture X Y RUNS -- PROGRAM...\n");
    return 2;
  }
  const bool picture = std::strcmp(argv[1], "picture") == 0;
  const int x = picture ? std::atoi(argv[2]) : 0, y = picture ? std::atoi(argv[3]) : 0;
  const int runs = std::max(1, std::atoi(argv[dash - 1]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  std::vector<double> times;
  for (int run = 0; run <= runs; ++run) {
    // Nothing of the run before stays on the screen.
    while (picture ? PointIsRed(display, x, y) : ProgramWindowShown(display))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(argv + dash + 1);
    bool seen = false;
    while (!seen && Clock::now() - start < std::chrono::seconds(60)) {
      seen = picture ? PointIsRed(display, x, y) : ProgramWindowShown(display);
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    End(pid);
    if (!seen) {
      std::fprintf(stderr, "bench-startup: nothing seen within 60 s\n");
      return 1;
    }
    if (run > 0) times.push_back(ms);  // the first run fills the page cache
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::sort(times.begin(), times.end());
  std::printf("%.1f\n", times[times.size() / 2]);
  return 0;
}
