/*
 * Runs openbox for a test and asks the X server about windows and their manager. The query
 * functions each open a display connection of their own, apart from the toolkit's. WindowManager
 * uses them to see whether the screen is free, when openbox has taken it, and when it has let go.
 * OnDesk ties one WindowManager to a parameterised test, between StartDesk and EndDesk.
 */
#include "support/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/x11_display.h"

namespace tarvix::test {
namespace {

// Generous for a loaded machine; openbox takes the screen in well under a second when it is idle.
constexpr std::chrono::seconds kStartLimit(20);
// Used twice when stopping, first for the process to end and then for the screen to become free,
// so a stop can take about 20 s.
constexpr std::chrono::seconds kStopLimit(10);

// The condition is checked before the clock, so one that comes true during the last sleep still
// counts.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Takes the first match in PATH order. An empty entry yields the bare name, which means the
// current folder, as in a shell.
std::optional<std::filesystem::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A file that cannot be opened gives an empty text, so an error message can be built from it
// without a check.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window a window manager names in a root property, or None.
Window WindowProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Window value = None;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &remaining, &data) == Success &&
      data) {
    // Xlib hands format 32 data over as an array of long, 8 bytes each on 64-bit Linux, whatever
    // the name says. Window is an unsigned long, so the cast fits; a 32-bit integer type would
    // not.
    if (type == XA_WINDOW && format == 32 && count == 1) value = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return value;
}

}  // namespace

bool WindowManagerRuns() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return false;
  // By convention a window manager holds the selection WM_Sn for screen n, WM_S0 on the first. The
  // X server drops the ownership when the owner's connection closes, so a manager that crashed is
  // not reported.
  const std::string selection = "WM_S" + std::to_string(DefaultScreen(display.get()));
  return XGetSelectionOwner(display.get(), XInternAtom(display.get(), selection.c_str(), False)) != None;
}

std::string WindowManagerName() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return {};
  // The check window may be gone by the time it is asked about, and Xlib's default handler ends
  // the process on such an error. Declared after display, this object is destroyed before the
  // connection closes.
  IgnoredXErrors ignored;
  Display* d = display.get();
  const Window check = WindowProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
  // A manager that ended leaves the root's property behind; its own window then no longer points to itself.
  if (check == None || WindowProperty(d, check, "_NET_SUPPORTING_WM_CHECK") != check) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string name;
  // The length counts units of 4 bytes, so up to 1024 bytes of the name are read.
  if (XGetWindowProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &remaining, &data) == Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

std::string WindowStates(unsigned long window) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return {};
  IgnoredXErrors ignored;
  Display* d = display.get();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string states;
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &remaining, &data) == Success &&
      data) {
    // Atom is an unsigned long, so the cast matches Xlib's layout for format 32, as in
    // WindowProperty.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (char* name = XGetAtomName(d, atoms[i])) {
        // Names are joined by single spaces, with none before the first; a window without states
        // gives an empty string.
        states += (states.empty() ? "" : " ") + std::string(name);
        XFree(name);
      }
    }
    XFree(data);
  }
  return states;
}

void RequestActivation(unsigned long window) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return;
  Display* d = display.get();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: the user's own choice
  event.xclient.data.l[1] = CurrentTime;
  // The message goes to the root window with these two masks because that is where a window
  // manager listens; the window to activate is named inside the event.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Returns once the server has handled the request, which does not mean the manager has acted on
  // it; a test has to wait for the effect.
  XSync(d, False);
}

bool IsMapped(unsigned long window) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return false;
  IgnoredXErrors ignored;
  XWindowAttributes attributes;
  const bool exists = XGetWindowAttributes(display.get(), window, &attributes) != 0;
  XSync(display.get(), False);
  // attributes is filled in only when the window exists, so the order of the two tests matters. A
  // mapped window inside an unmapped parent (IsUnviewable) counts as mapped.
  return exists && attributes.map_state != IsUnmapped;
}

// GoogleTest accepts only letters, digits and underscores in these names, so they have no spaces.
std::string DeskName(const ::testing::TestParamInfo<Desk>& info) {
  return info.param == Desk::kOpenbox ? "Openbox" : "BareServer";
}

// The skip and the assertion return from StartDesk alone: the rest of the caller's SetUp still
// runs unless it checks for them, and GoogleTest then leaves out the test body but runs TearDown.
void OnDesk::StartDesk() {
  if (!HasWindowManager()) {
    if (WindowManagerRuns()) GTEST_SKIP() << "a window manager already runs on this display: no bare server here";
    return;
  }
  manager_ = std::make_unique<WindowManager>();
  ASSERT_TRUE(manager_->Running()) << "no window manager for the test: " << manager_->Error();
}

WindowManager::WindowManager() : folder_(std::make_unique<TempDir>()) {
  // Checked before anything is started. On this path process_ stays null, so the destructor
  // neither stops the other manager nor waits for it to go.
  if (WindowManagerRuns()) {
    error_ = "another window manager (\"" + WindowManagerName() + "\") already manages the display";
    return;
  }
  const std::optional<std::filesystem::path> openbox = FindProgram("openbox");
  if (!openbox) {
    error_ = "openbox is not installed (build.sh installs it)";
    return;
  }
  const std::filesystem::path log = folder_->path() / "openbox.log";
  // Its own configuration folder: the user's openbox settings stay out of the test.
  process_ = std::make_unique<ChildProcess>(*openbox, std::vector<std::string>{"--sm-disable"},
                                            std::vector<std::string>{"XDG_CONFIG_HOME=" + folder_->path().string()},
                                            log);
  if (!process_->Started()) {
    error_ = "openbox could not be started";
    return;
  }
  // The wait also ends when openbox dies, so a crash at start is reported at once and not after 20
  // s.
  const bool took_over = WaitFor([&] { return !process_->Running() || !WindowManagerName().empty(); },
                                 kStartLimit);
  // Must come before the took_over test, as took_over is true for a process that died too.
  if (!process_->Running()) {
    error_ = "openbox ended at start: " + FileText(log);
  } else if (!took_over) {
    error_ = "openbox did not take over the screen within " + std::to_string(kStartLimit.count()) + " s: " +
             FileText(log);
  }
}

// The folder with the log and configuration outlives the process: openbox is stopped here, and
// folder_, declared first, is destroyed last.
WindowManager::~WindowManager() {
  if (!process_) return;
  // Ending, it hands every window back to the screen as it was.
  process_->Terminate(std::chrono::duration_cast<std::chrono::milliseconds>(kStopLimit));
  // Waiting for the selection to be free keeps the next test from finding a manager on the screen.
  WaitFor([] { return !WindowManagerRuns(); }, kStopLimit);
}

}  // namespace tarvix::test
