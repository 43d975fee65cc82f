#pragma once
// The main window started on a desk (the bare X server or openbox), and what the screen shows of the program's
// windows: their geometry from the X server, the cameras' colours read back from it, real pointer drags.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/main_window_fixture.h"
#include "support/window_manager.h"

class wxMapFrame;
class wxSetFrame;

namespace tarvix::test {

// Windows come and go on the window manager's time; generous for a loaded machine.
constexpr int kWindowLimitMs = 15000;
// Pictures follow once the players draw into the changed panes.
constexpr int kPictureLimitMs = 20000;

// A place on the main window's own surface (the title area left of the buttons): a press there drags the window.
const wxPoint kMainSurface(250, 20);

unsigned long XOf(wxWindow& window);
// Where the screen shows a window, while it is viewable.
std::optional<wxRect> OnScreen(wxWindow& window);
// The window's name and where the screen shows it, for messages.
std::string Describe(wxWindow& window);
bool ShowsAt(wxWindow& window, const wxRect& rect);
// The colour around a screen point as r,g,b, for messages.
std::string ColourAt(const wxPoint& point);
// The front camera's picture is reddish, the rear camera's bluish (around a point of the screen).
bool ShowsFrontCamera(const wxPoint& screen_point);
bool ShowsRearCamera(const wxPoint& screen_point);
wxPoint CentreOf(const wxRect& rect);
// Lets the toolkit run while a user's hand moves.
void Wait(int ms);
// A left-button drag with the real pointer, in steps, between two screen points.
void DragPointer(const wxPoint& from, const wxPoint& to);

class MainWindowOnDesk : public MainWindowTest, public OnDesk {
 protected:
  void SetUp() override { StartDesk(); }
  void TearDown() override;

  // The program started, its main window on the screen and dragged to the screen's left edge, so that the map
  // window docked at its right edge fits beside it on a 1280-pixel screen.
  void StartShown();
  // A minute-long event recording playing in both panes.
  void StartPlayingLongEvent();
  // Presses a button of the main window and waits until the window it opens is on the screen.
  std::optional<wxRect> OpenWith(wxWindow* button, wxWindow& window);
  // Drags the main window by its own surface.
  void DragMainWindowBy(const wxPoint& delta);

  wxMapFrame& map();
  wxSetFrame& settings();

  // Where the main window came up, centred, before StartShown dragged it.
  wxRect start_place_;
};

}  // namespace tarvix::test
