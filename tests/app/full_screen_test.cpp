// Full screen under a window manager, driven as a user drives it: keys pressed through the X server (XTest) with
// the pointer resting on the picture, never a command called from the test. Each key enters and leaves it, every
// key of the key list works inside it, and only the picture is on the screen meanwhile.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desk_window_fixture.h"
#include "app/key_list_part.h"
#include "app/panes_part.h"
#include "app/saving_part.h"
#include "playback/viewer.h"
#include "skin/screen_pixels.h"
#include "support/gui_helpers.h"
#include "support/modal_dialogs.h"
#include "support/window_manager.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

class FullScreen : public MainWindowOnDesk {
 protected:
  void Press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keyboard;
    keyboard.Char(key, modifiers);
    Wait(100);
  }

  // A user's double click, far enough from the one before that the toolkit does not take its first press for the
  // third of a triple click.
  void DoubleClickAt(const wxPoint& client_point) {
    gint double_click_ms = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &double_click_ms, nullptr);
    Wait(2 * double_click_ms + 100);
    DoubleClick(&frame(), client_point);
  }

  static std::string FocusName() {
    wxWindow* focus = wxWindow::FindFocus();
    return focus ? focus->GetName().utf8_string() : "nothing";
  }

  bool IsFullScreenOnScreen() {
    return frame().Panes().IsPaneEnlarged() && ShowsAt(frame(), wxDisplay(&frame()).GetGeometry()) &&
           WindowStates(XOf(frame())).find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
  }
  bool IsNormalOnScreen() {
    return !frame().Panes().IsPaneEnlarged() && ShowsAt(frame(), normal_) &&
           WindowStates(XOf(frame())).find("_NET_WM_STATE_FULLSCREEN") == std::string::npos;
  }

  // The long recording playing, the window's normal place noted, and the pointer resting on the large pane, where a
  // user who double-clicked it leaves it.
  void StartOnThePicture() {
    StartPlayingLongEvent();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OnScreen(frame()));
    normal_ = *OnScreen(frame());
    const wxPoint on_pane = frame().ClientToScreen(wxPoint(300, 200));
    MovePointer(on_pane.x, on_pane.y);
  }

  // Points across the band of the screen that the 16:9 picture fills.
  std::vector<wxPoint> PictureGrid() {
    const wxRect screen = wxDisplay(&frame()).GetGeometry();
    const int picture_height = screen.width * 9 / 16;
    const int top = screen.y + (screen.height - picture_height) / 2;
    std::vector<wxPoint> points;
    for (int row = 1; row <= 7; ++row)
      for (int column = 1; column <= 11; ++column)
        points.emplace_back(screen.x + screen.width * column / 12, top + picture_height * row / 8);
    return points;
  }
  // The points of the picture band where the window's own dark grey surfaces (its background, the G-sensor graph)
  // show instead of the cameras' bright colours; empty when there are none.
  std::string WindowShowsThrough() {
    std::string covered;
    for (const wxPoint& point : PictureGrid()) {
      const std::optional<Rgb> c = ScreenColourAround(point.x, point.y);
      if (!c) continue;
      const int high = std::max({c->red, c->green, c->blue}), low = std::min({c->red, c->green, c->blue});
      if (high < 90 && high - low < 20)
        covered += " " + std::to_string(point.x) + "," + std::to_string(point.y) + ":" + ColourAt(point);
    }
    return covered;
  }
  // Which camera fills the screen, by the mean colour of the picture band: the front camera's is reddish, the
  // rear camera's bluish.
  bool Fills(bool front) {
    long red = 0, blue = 0;
    for (const wxPoint& point : PictureGrid()) {
      const std::optional<Rgb> c = ScreenColourAround(point.x, point.y);
      if (!c) return false;
      red += c->red;
      blue += c->blue;
    }
    const long points = static_cast<long>(PictureGrid().size());
    return front ? red > blue + 40 * points : blue > red + 40 * points;
  }

  wxRect normal_;
};

struct Toggle {
  const char* what;
  int enter_key;  // 0: a double click
  int leave_key;
};

TEST_P(FullScreen, EachOfItsKeysAndADoubleClickEnterAndLeaveIt) {
  StartOnThePicture();
  const Toggle toggles[] = {
      {"F, then F", 'F', 'F'},
      {"Enter, then Enter", WXK_RETURN, WXK_RETURN},
      {"F11, then F11", WXK_F11, WXK_F11},
      {"F, then Escape", 'F', WXK_ESCAPE},
      {"a double click, then Escape", 0, WXK_ESCAPE},
      {"a double click, then a double click", 0, 0},
      {"Enter, then a double click", WXK_RETURN, 0},
  };
  for (const Toggle& toggle : toggles) {
    if (toggle.enter_key) Press(toggle.enter_key);
    else DoubleClickAt(wxPoint(300, 200));
    ASSERT_TRUE(PumpUntil([&] { return IsFullScreenOnScreen(); }, kWindowLimitMs))
        << toggle.what << ": not full screen (" << (frame().Panes().IsPaneEnlarged() ? "enlarged" : "normal layout")
        << ", focus on " << FocusName() << "); " << Describe(frame()) << " " << WindowStates(XOf(frame()));
    // The front camera fills the screen, with nothing of the normal window over it.
    EXPECT_TRUE(PumpUntil([&] { return Fills(true); }, kPictureLimitMs)) << toggle.what;
    std::string covered;
    EXPECT_TRUE(PumpUntil([&] { return (covered = WindowShowsThrough()).empty(); }, kPictureLimitMs))
        << toggle.what << ": the window shows through at" << covered;
    if (toggle.leave_key) {
      Press(toggle.leave_key);
    } else {
      DoubleClickAt(wxPoint(300, 500));
    }
    ASSERT_TRUE(PumpUntil([&] { return IsNormalOnScreen(); }, kWindowLimitMs))
        << toggle.what << ": not back; " << Describe(frame()) << " " << WindowStates(XOf(frame()));
  }
  // Escape in the normal window does nothing.
  Press(WXK_ESCAPE);
  EXPECT_FALSE(PumpUntil([&] { return !IsNormalOnScreen(); }, 500));
}

struct KeyCase {
  const char* what;
  int key;
  int modifiers;
  std::function<bool()> done;
};

TEST_P(FullScreen, EveryKeyOfTheKeyListWorksThere) {
  StartOnThePicture();
  AnsweredDialogs dialogs;
  bool close_asked = false;
  frame().Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    close_asked = true;
    event.Veto();
  });
  const auto files_in = [](const fs::path& folder) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) count += entry.is_regular_file() ? 1 : 0;
    return count;
  };
  const fs::path captures = frame().Saving().GetCaptureFolder(), exports = frame().Saving().GetExportFolder();
  const int captured = files_in(captures), exported = files_in(exports);
  const ViewerState& shown = frame().ShownState();
  const auto placed_ms = [&] {
    return static_cast<int>(std::lround(shown.position * static_cast<double>(player(0).GetLength())));
  };
  int before_ms = 0;
  std::int64_t front_at_press_ms = 0;
  const auto rear_plays_again = [&] {
    return player(1).GetState() == kStatePlaying && player(0).GetTime() > front_at_press_ms + 2500;
  };
  std::uint64_t opens_before = 0;
  const auto moved_by = [&](int delta_ms) { return shown.placed && std::abs(placed_ms() - (before_ms + delta_ms)) <= 300; };
  const auto rear_fills = [&] { return Fills(false) && WindowShowsThrough().empty(); };
  const auto front_fills = [&] { return Fills(true) && WindowShowsThrough().empty(); };

  Press('F');
  ASSERT_TRUE(PumpUntil([&] { return IsFullScreenOnScreen(); }, kWindowLimitMs)) << Describe(frame());
  const std::vector<KeyCase> cases = {
      {"Space pauses", ' ', wxMOD_NONE, [&] { return shown.front_state == kStatePaused; }},
      {"Shift+Right: 30 s on", WXK_RIGHT, wxMOD_SHIFT, [&] { return moved_by(30000); }},
      {"Left: 5 s back", WXK_LEFT, wxMOD_NONE, [&] { return moved_by(-5000); }},
      {"Right: 5 s on", WXK_RIGHT, wxMOD_NONE, [&] { return moved_by(5000); }},
      {"Shift+Left: 30 s back", WXK_LEFT, wxMOD_SHIFT, [&] { return moved_by(-30000); }},
      {"'.': a frame on", '.', wxMOD_NONE, [&] { return placed_ms() > before_ms && placed_ms() < before_ms + 200; }},
      {"',': a frame back", ',', wxMOD_NONE, [&] { return placed_ms() < before_ms; }},
      {"Home: the start", WXK_HOME, wxMOD_NONE, [&] { return shown.placed && placed_ms() <= 300; }},
      {"Space plays on", ' ', wxMOD_NONE, [&] { return shown.front_state == kStatePlaying; }},
      {"'+': faster", '+', wxMOD_NONE, [&] { return shown.rate == 1.5f; }},
      {"'-': slower", '-', wxMOD_NONE, [&] { return shown.rate == 1.0f; }},
      {"M mutes", 'M', wxMOD_NONE, [&] { return shown.muted; }},
      {"M sounds again", 'M', wxMOD_NONE, [&] { return !shown.muted; }},
      {"Tab: the rear camera fills the screen", WXK_TAB, wxMOD_NONE, rear_fills},
      {"Tab: the front camera again", WXK_TAB, wxMOD_NONE, front_fills},
      // The rear player is made anew for a mirror: done once it plays again (a snapshot needs its picture).
      {"R mirrors the rear camera", 'R', wxMOD_NONE, [&] { return shown.rear_mirrored && rear_plays_again(); }},
      {"R shows it as it is", 'R', wxMOD_NONE, [&] { return !shown.rear_mirrored && rear_plays_again(); }},
      {"S takes snapshots", 'S', wxMOD_NONE, [&] { return files_in(captures) == captured + 2; }},
      // Done once the copy's progress window has gone, which had the keyboard meanwhile.
      {"E exports", 'E', wxMOD_NONE,
       [&] { return frame().Saving().GetCopyDialog() == nullptr && files_in(exports) > exported; }},
      {"Page Down opens the next recording", WXK_PAGEDOWN, wxMOD_NONE, [&] { return shown.opens > opens_before; }},
      {"Page Up opens the one before", WXK_PAGEUP, wxMOD_NONE, [&] { return shown.opens > opens_before; }},
      {"F1 lists the keys", WXK_F1, wxMOD_NONE, [&] { return frame().KeyList().IsShown(); }},
      {"Escape hides the list and stays", WXK_ESCAPE, wxMOD_NONE, [&] { return !frame().KeyList().IsShown(); }},
      {"Ctrl+O opens a file", 'O', wxMOD_CONTROL, [&] { return !dialogs.titles.empty(); }},
      {"Ctrl+Q quits", 'Q', wxMOD_CONTROL, [&] { return close_asked; }},
  };
  for (const KeyCase& c : cases) {
    // A seek lands only once the players report where they are.
    PumpUntil([&] { return shown.placed || shown.front_state == kStatePlaying; }, 5000);
    // The keyboard is back in the window after a window it opened (a progress window, a dialog) has gone.
    ASSERT_TRUE(PumpUntil([&] { return frame().IsActive(); }, kWindowLimitMs))
        << "before " << c.what << ": the window did not get the keyboard back, focus on " << FocusName();
    before_ms = placed_ms();
    front_at_press_ms = player(0).GetTime();
    opens_before = shown.opens;
    Press(c.key, c.modifiers);
    EXPECT_TRUE(PumpUntil(c.done, 15000)) << c.what << ", placed at " << placed_ms() << " ms from " << before_ms
                                          << ", focus on " << FocusName();
    EXPECT_TRUE(IsFullScreenOnScreen()) << c.what << " left full screen: " << Describe(frame());
  }
  EXPECT_EQ(dialogs.titles.size(), 1u) << "only the open-file dialog";
}

INSTANTIATE_TEST_SUITE_P(UnderAWindowManager, FullScreen, ::testing::Values(Desk::kOpenbox), DeskName);

}  // namespace
}  // namespace tarvix::test
