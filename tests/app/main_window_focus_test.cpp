// The keyboard between the main window and the other windows, on the bare X server and under openbox: the main
// window's keys come back as soon as the user goes back to it from the map (a click on a pane, the list, its own
// surface, or its activation), the map keeps its keys while the user is in it, and text fields of every window keep
// every key typed into them. Keys are pressed through the X server (XTest), as a user's keyboard does.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desk_window_fixture.h"
#include "app/panes_part.h"
#include "app/saving_part.h"
#include "app/x_input_focus.h"
#include "map/map_frame.h"
#include "map/map_set_frame.h"
#include "platform/browser_pane.h"
#include "settings/set_frame.h"
#include "settings/settings_window_parts.h"
#include "skin/skin_button.h"
#include "skin/skin_list_ctrl.h"
#include "skin/screen_pixels.h"
#include "support/gui_helpers.h"
#include "support/window_manager.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

class MainWindowFocus : public MainWindowOnDesk {
 protected:
  void Press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keyboard;
    keyboard.Char(key, modifiers);
    Wait(100);
  }

  // A click as a hand makes it: the button held for a moment.
  void HandClick(wxWindow* control, std::optional<wxPoint> point = std::nullopt) {
    const wxSize size = control->GetClientSize();
    const wxPoint screen = control->ClientToScreen(point.value_or(wxPoint(size.x / 2, size.y / 2)));
    MovePointer(screen.x, screen.y);
    Wait(50);
    PressLeft();
    Wait(150);
    ReleaseLeft();
    Wait(150);
  }

  void Type(const std::string& text) {
    wxUIActionSimulator keyboard;
    keyboard.Text(text.c_str());
    Wait(100);
  }

  // Where the keyboard is, for messages.
  std::string FocusReport() {
    const unsigned long focus = InputFocusWindow();
    std::string where = "X focus " + std::to_string(focus);
    if (IsInsideWindow(focus, XOf(frame()))) where += " (main window)";
    if (IsInsideWindow(focus, XOf(map()))) where += " (map window)";
    const wxWindow* toolkit = wxWindow::FindFocus();
    where += ", toolkit focus " + (toolkit ? toolkit->GetName().utf8_string() : std::string("none"));
    return where;
  }

  int FilesIn(const fs::path& folder) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) count += entry.is_regular_file() ? 1 : 0;
    return count;
  }
};

TEST_P(MainWindowFocus, TheMainWindowsKeysComeBackWhenTheUserGoesBackToItFromTheMap) {
  StartPlayingLongEvent();
  ASSERT_TRUE(OpenWith(parts().btn_map_on, map())) << Describe(map());
  // Paused, so that a seek shows as a change of the place.
  Press(' ');
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.front_state == kStatePaused; }));
  wxWindow& page = *app_->map_window.webbrowser;
  struct Return {
    const char* how;
    std::function<void()> go;
    bool needs_window_manager;
  };
  const std::vector<Return> returns = {
      {"a click on the front camera's pane", [&] { HandClick(parts().videoplayer0); }, false},
      {"a click on the rear camera's pane", [&] { HandClick(parts().videoplayer1); }, false},
      {"a click on the recording list", [&] { HandClick(parts().img_list_listctrl); }, false},
      {"a click on the window's own surface", [&] { HandClick(&frame(), kMainSurface); }, false},
      // As a taskbar or the window manager's keyboard switch brings it back.
      {"the main window's activation", [&] { RequestActivation(XOf(frame())); }, true},
  };
  for (const Return& back : returns) {
    if (back.needs_window_manager && !HasWindowManager()) continue;
    SCOPED_TRACE(back.how);
    // The user works in the map: its keys are the page's, the main window's commands stay as they are. Only a
    // window manager gives the map window the keyboard for a click.
    HandClick(&page);
    if (HasWindowManager()) {
      ASSERT_TRUE(PumpUntil([&] { return IsInsideWindow(InputFocusWindow(), XOf(map())); }, kWindowLimitMs))
          << FocusReport();
      const ViewerState before = frame().ShownState();
      Press(WXK_RIGHT);
      Press('M');
      EXPECT_FALSE(WaitForShownState(
          [&](const ViewerState& s) { return s.muted != before.muted || s.position != before.position; }, 1000))
          << "keys typed into the map reached the main window; " << FocusReport();
    }
    // Back in the main window, its keys work, also a moment later.
    back.go();
    Wait(1000);
    // Without a window manager the keyboard may follow the pointer, which the click left over the main window.
    const unsigned long focus = InputFocusWindow();
    EXPECT_TRUE(IsInsideWindow(focus, XOf(frame())) || (!HasWindowManager() && focus == 1)) << FocusReport();
    const ViewerState before = frame().ShownState();
    Press(WXK_RIGHT);
    Press('M');
    EXPECT_TRUE(WaitForShownState(
        [&](const ViewerState& s) { return s.muted != before.muted && s.position > before.position; }, 5000))
        << FocusReport();
  }
}

// Text fields of the map settings window and the settings window take every key typed into them; none reaches the
// main window's commands (E exports, R mirrors the rear camera, F enlarges a pane, M mutes).
TEST_P(MainWindowFocus, TextFieldsOfTheOtherWindowsKeepTheKeysTypedIntoThem) {
  StartPlayingLongEvent();
  ASSERT_TRUE(OpenWith(parts().btn_map_on, map())) << Describe(map());
  const fs::path exports = frame().Saving().GetExportFolder();
  const int exported = FilesIn(exports);
  const auto main_window_untouched = [&] {
    const ViewerState& s = frame().ShownState();
    return FilesIn(exports) == exported && !s.rear_mirrored && !s.muted && !frame().Panes().IsPaneEnlarged();
  };

  wxSkinButton& settings_button = *map().GetSettingsButton();
  Click(&settings_button);
  wxMapSetFrame& map_settings = *map().GetSettingsWindow();
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(map_settings).has_value(); }, kWindowLimitMs));
  wxTextCtrl& key_field = *map_settings.KeyField();
  Click(&key_field);
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &key_field; }, kWindowLimitMs)) << FocusReport();
  const std::string key = "MySecretKey_abc-123 frame";
  Type(key);
  EXPECT_TRUE(PumpUntil([&] { return key_field.GetValue() == key; }, 5000)) << key_field.GetValue();
  EXPECT_TRUE(main_window_untouched());

  ASSERT_TRUE(OpenWith(parts().btn_setting, settings())) << Describe(settings());
  wxComboBox& zone = *app_->settings_window.comboGMT;
  zone.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &zone; }, kWindowLimitMs)) << FocusReport();
  for (const int letter : {'E', 'R', 'F', 'M'}) Press(letter);
  EXPECT_FALSE(PumpUntil([&] { return !main_window_untouched(); }, 1000));
  EXPECT_TRUE(main_window_untouched()) << "exports " << FilesIn(exports) - exported << ", mirrored "
                                       << frame().ShownState().rear_mirrored << ", muted "
                                       << frame().ShownState().muted << ", enlarged " << frame().Panes().IsPaneEnlarged();
}

INSTANTIATE_TEST_SUITE_P(Desks, MainWindowFocus, kBothDesks, DeskName);

}  // namespace
}  // namespace tarvix::test
