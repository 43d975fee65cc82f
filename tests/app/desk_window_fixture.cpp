/*
 * Observes and drives the program's windows through the X server rather than through the toolkit's
 * own idea of them. The free helpers read geometry and colours as optionals, so a window that is
 * not viewable or a point that cannot be read becomes a failed check, not an error. The fixture
 * builds on them: StartShown must run before the other steps, and StartPlayingLongEvent calls it
 * itself once the card is filled.
 */
#include "app/desk_window_fixture.h"

#include "app/long_recording.h"
#include "map/map_frame.h"
#include "settings/set_frame.h"
#include "skin/skin_button.h"
#include "skin/screen_pixels.h"
#include "support/gui_helpers.h"
#include "support/x11_windows.h"

namespace tarvix::test {

unsigned long XOf(wxWindow& window) { return X11WindowOfWidget(window.GetHandle()); }

std::optional<wxRect> OnScreen(wxWindow& window) {
  const std::optional<X11WindowInfo> info = ViewableWindow(XOf(window));
  if (!info) return std::nullopt;
  return wxRect(info->x, info->y, info->width, info->height);
}

std::string Describe(wxWindow& window) {
  const std::optional<wxRect> rect = OnScreen(window);
  if (!rect) return window.GetName().utf8_string() + " not on the screen";
  return window.GetName().utf8_string() + " at " + std::to_string(rect->x) + "," + std::to_string(rect->y) + " " +
         std::to_string(rect->width) + "x" + std::to_string(rect->height);
}

// An empty optional equals no rectangle, so a window off the screen gives false.
bool ShowsAt(wxWindow& window, const wxRect& rect) { return OnScreen(window) == rect; }

std::string ColourAt(const wxPoint& point) {
  const std::optional<Rgb> colour = ScreenColourAround(point.x, point.y);
  if (!colour) return "(unreadable)";
  return std::to_string(colour->red) + "," + std::to_string(colour->green) + "," + std::to_string(colour->blue);
}

bool ShowsFrontCamera(const wxPoint& screen_point) {
  const std::optional<Rgb> colour = ScreenColourAround(screen_point.x, screen_point.y);
  // The margin leaves grey or dark points belonging to neither camera: red 120 with blue 70 fails,
  // 121 passes.
  return colour && colour->red > colour->blue + 50;
}

bool ShowsRearCamera(const wxPoint& screen_point) {
  const std::optional<Rgb> colour = ScreenColourAround(screen_point.x, screen_point.y);
  return colour && colour->blue > colour->red + 50;
}

wxPoint CentreOf(const wxRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// The condition is never true, so events are handled for the whole time.
void Wait(int ms) { PumpUntil([] { return false; }, ms); }

void DragPointer(const wxPoint& from, const wxPoint& to) {
  MovePointer(from.x, from.y);
  Wait(100);
  PressLeft();
  Wait(100);
  constexpr int kSteps = 8;
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 250 to 0
    // the first step gives 219, the eighth 0.
    MovePointer(from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps);
    Wait(40);
  }
  ReleaseLeft();
  Wait(100);
}

void MainWindowOnDesk::TearDown() {
  // The base teardown runs while the desk is still up.
  MainWindowTest::TearDown();
  EndDesk();
}

void MainWindowOnDesk::StartShown() {
  Start();
  // A failed ASSERT in Start returns only from Start, so it has to be checked here.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(frame()).has_value(); }, kWindowLimitMs)) << Describe(frame());
  start_place_ = *OnScreen(frame());
  // Only x changes; the window keeps its height on the screen.
  DragMainWindowBy(wxPoint(-start_place_.x, 0));
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(frame()) && OnScreen(frame())->x == 0; }, kWindowLimitMs))
      << Describe(frame());
}

void MainWindowOnDesk::StartPlayingLongEvent() {
  CopyLongRecordingCard(AddCard("EVENTS"));
  StartShown();
  if (HasFatalFailure()) return;
  Click(parts().btn_event);
  ASSERT_EQ(frame().GetCurrentName(), kLongEventName);
  ASSERT_TRUE(BothPlaying());
}

std::optional<wxRect> MainWindowOnDesk::OpenWith(wxWindow* button, wxWindow& window) {
  Click(button);
  PumpUntil([&] { return OnScreen(window).has_value(); }, kWindowLimitMs);
  // Empty when the wait ran out; the caller has to check.
  return OnScreen(window);
}

void MainWindowOnDesk::DragMainWindowBy(const wxPoint& delta) {
  const wxPoint from = frame().ClientToScreen(kMainSurface);
  DragPointer(from, from + delta);
}

wxMapFrame& MainWindowOnDesk::map() { return *app_->map_window.frame; }
wxSetFrame& MainWindowOnDesk::settings() { return *app_->settings_window.frame; }

}  // namespace tarvix::test
