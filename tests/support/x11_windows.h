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
};

// Every viewable window of the default display that has a title, at any depth (with or without a window manager).
std::vector<X11WindowInfo> ViewableTitledWindows();

// Size of the default screen, or nullopt without a display.
std::optional<std::pair<int, int>> ScreenSize();

// The X11 window of a realised GTK widget (a GtkWidget*, as the toolkit's GetHandle gives it), or 0.
unsigned long X11WindowOfWidget(void* gtk_widget);

// Whether one window (or the window manager's frame around it) is stacked above another on the screen; false when
// either is not on the default display's screen.
bool IsStackedAbove(unsigned long upper, unsigned long lower);

// Sends WM_DELETE_WINDOW, the request a window manager sends when the user clicks a window's close button. Works
// without a window manager, so headless tests can close a program the way a user does.
bool SendCloseRequest(unsigned long window);

}  // namespace tarvix::test
