#pragma once
// Looks at the X display from outside a program, as a user or window manager would: which windows are visible,
// where, and asks one to close. Kept free of X11 headers so that tests can include it next to the toolkit.
#include <optional>
#include <string>
#include <vector>

namespace tarvix::test {

struct X11WindowInfo {
  unsigned long id = 0;
  std::string title;       // _NET_WM_NAME, else WM_NAME
  std::string class_name;  // first part of WM_CLASS (the program name)
  int x = 0;               // position on the screen
  int y = 0;
  int width = 0;
  int height = 0;
  bool popup = false;      // override-redirect: a tooltip or menu, placed by the program past any window manager
};

// Every viewable window of an X display (the default one when `display` is empty) that has a title, at any depth
// (with or without a window manager).
std::vector<X11WindowInfo> ViewableTitledWindows(const std::string& display = {});

// Size of the default screen, or nullopt without a display.
std::optional<std::pair<int, int>> ScreenSize();

// Where a window is on the screen and how large, as the X server has it, when it is viewable (mapped, and so are
// its ancestors); nothing otherwise.
std::optional<X11WindowInfo> ViewableWindow(unsigned long window);

// The X11 window of a realised GTK widget (a GtkWidget*, as the toolkit's GetHandle gives it), or 0.
unsigned long X11WindowOfWidget(void* gtk_widget);

// Whether one window (or the window manager's frame around it) is stacked above another on the screen; false when
// either is not on the default display's screen.
bool IsStackedAbove(unsigned long upper, unsigned long lower);

// Sends WM_DELETE_WINDOW, the request a window manager sends when the user clicks a window's close button. Works
// without a window manager, so headless tests can close a program the way a user does.
bool SendCloseRequest(unsigned long window, const std::string& display = {});

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// The mean colour of the square of 41 by 41 pixels around a point of a window (in the window's own coordinates), as
// the X server has it: what a screenshot of that window shows there. Nothing when the square cannot be read.
std::optional<Rgb> WindowColourAround(unsigned long window, int x, int y, const std::string& display = {});

// The same around a point of the screen (whatever window shows there).
std::optional<Rgb> ScreenColourAround(int x, int y);

// The pixels of a rectangle of the screen as a user sees them: the root window's image, whatever window is on top
// at each point.
struct ScreenImage {
  int x = 0;  // the rectangle on the screen
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row

  // The pixel at a point of the screen inside the rectangle.
  const Rgb& At(int screen_x, int screen_y) const { return pixels[(screen_y - y) * width + (screen_x - x)]; }
};

// Nothing when the rectangle is not wholly on the screen or cannot be read.
std::optional<ScreenImage> CaptureScreen(int x, int y, int width, int height);

}  // namespace tarvix::test
