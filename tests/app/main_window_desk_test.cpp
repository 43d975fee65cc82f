// The main window where a window manager takes part, on the bare X server and under openbox: the enlarged pane,
// minimising through the skinned box, the tool windows above the main window, the settings and information windows
// opening, and the map window following drags, docking and maximising. What the tests look at is what the screen
// shows: window geometry and stacking from the X server, pixels read back from it.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "app/capture_frame.h"
#include "app/desk_window_fixture.h"
#include "app/long_recording.h"
#include "app/panes_part.h"
#include "map/map_frame.h"
#include "settings/set_frame.h"
#include "skin/screen_pixels.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_list_ctrl.h"
#include "support/gui_helpers.h"
#include "support/window_manager.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

const wxRect kLarge(3, 46, 640, 360);
const wxRect kSmall(646, 79, 315, 235);
// On the map window's title: its picture lets the mouse through to the frame.
const wxPoint kMapTitle(100, 20);

TEST_P(MainWindowOnDesk, ADoubleClickEnlargesThePaneUnderThePointerToTheScreenAndAnotherGivesEverythingBack) {
  StartPlayingLongEvent();
  MainWindowParts& p = parts();
  const std::optional<wxRect> map_place = OpenWith(p.btn_map_on, map());
  const std::optional<wxRect> settings_place = OpenWith(p.btn_setting, settings());
  ASSERT_TRUE(map_place && settings_place) << Describe(map()) << "; " << Describe(settings());
  const std::optional<wxRect> normal = OnScreen(frame());
  ASSERT_TRUE(normal);
  ASSERT_EQ(normal->GetSize(), wxSize(964, 768));
  // In the large pane left of the settings window, which opens over the panes' middle.
  const wxPoint front_point = normal->GetPosition() + wxPoint(kLarge.x + kLarge.width / 5, CentreOf(kLarge).y);
  // In the small pane right of the settings window.
  const wxPoint rear_point = normal->GetPosition() + wxPoint(kSmall.x + kSmall.width * 7 / 8, CentreOf(kSmall).y);
  ASSERT_TRUE(PumpUntil([&] { return ShowsFrontCamera(front_point) && ShowsRearCamera(rear_point); },
                        kPictureLimitMs))
      << "front " << ColourAt(front_point) << ", rear " << ColourAt(rear_point);

  // Between the two areas nothing happens.
  for (int x : {643, 646}) {
    DoubleClick(&frame(), wxPoint(x, 200));
    EXPECT_FALSE(frame().Panes().IsPaneEnlarged()) << "x " << x;
  }

  DoubleClick(&frame(), wxPoint(300, 200));  // over the large pane: the front camera's
  ASSERT_TRUE(frame().Panes().IsPaneEnlarged());
  const wxRect screen = wxDisplay(&frame()).GetGeometry();
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(frame(), screen); }, kWindowLimitMs)) << Describe(frame());
  if (HasWindowManager()) {
    EXPECT_NE(WindowStates(XOf(frame())).find("_NET_WM_STATE_FULLSCREEN"), std::string::npos)
        << WindowStates(XOf(frame()));
  }
  EXPECT_EQ(p.videoplayer0->GetRect(), wxRect(screen.GetSize()));
  EXPECT_FALSE(IsMapped(XOf(*p.videoplayer1))) << "the rear pane's video window is still mapped";
  EXPECT_TRUE(PumpUntil([&] { return ShowsFrontCamera(rear_point); }, kPictureLimitMs))
      << "where the rear pane was: " << ColourAt(rear_point);
  EXPECT_TRUE(PumpUntil([&] { return !OnScreen(map()) && !OnScreen(settings()); }, kWindowLimitMs))
      << "the tool windows stay in front: " << Describe(map()) << "; " << Describe(settings());
  for (wxWindow* hidden : std::initializer_list<wxWindow*>{p.btn_capture, p.btn_map_off, p.sln_main_loading,
                                                           p.img_gpskm, p.img_list_listctrl, p.btxt_gpslat})
    EXPECT_FALSE(hidden->IsShown()) << hidden->GetName();
  if (wxWindow* close = frame().GetBox(wxSkinFrameBase::kCloseBox)) {
    EXPECT_FALSE(close->IsShown());
  }

  // Anywhere, here over the enlarged pane, gives the normal layout back where it was.
  DoubleClick(&frame(), wxPoint(800, 600));
  ASSERT_FALSE(frame().Panes().IsPaneEnlarged());
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(frame(), *normal); }, kWindowLimitMs)) << Describe(frame());
  EXPECT_EQ(WindowStates(XOf(frame())).find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
  EXPECT_EQ(p.videoplayer0->GetRect(), kLarge);
  EXPECT_EQ(p.videoplayer1->GetRect(), kSmall);
  EXPECT_TRUE(PumpUntil([&] { return ShowsFrontCamera(front_point) && ShowsRearCamera(rear_point); },
                        kPictureLimitMs))
      << "front " << ColourAt(front_point) << ", rear " << ColourAt(rear_point);
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), *map_place) && ShowsAt(settings(), *settings_place); },
                        kWindowLimitMs))
      << Describe(map()) << "; " << Describe(settings());
  EXPECT_FALSE(p.info->IsShown()) << "only the tool windows that were open come back";
  // Of each pair of controls in one place only the one for the current state comes back: the map shown, the sound
  // on, the speed in km/h.
  for (wxWindow* shown : std::initializer_list<wxWindow*>{p.btn_map_off, p.btn_volume, p.img_gpskm, p.btn_capture,
                                                          p.img_list_title_listctrl})
    EXPECT_TRUE(shown->IsShown()) << shown->GetName();
  for (wxWindow* hidden :
       std::initializer_list<wxWindow*>{p.btn_map_on, p.btn_volume_mute, p.img_gpsmph, p.btn_homepage})
    EXPECT_FALSE(hidden->IsShown()) << hidden->GetName();
  if (wxWindow* close = frame().GetBox(wxSkinFrameBase::kCloseBox)) {
    EXPECT_TRUE(close->IsShown());
  }

  // Swapped, the small area holds the front camera's pane.
  Click(p.btn_changeview);
  DoubleClick(&frame(), wxPoint(900, 200));  // right of the settings window
  ASSERT_TRUE(frame().Panes().IsPaneEnlarged());
  EXPECT_EQ(p.videoplayer0->GetRect(), wxRect(screen.GetSize()));
  EXPECT_TRUE(PumpUntil([&] { return ShowsFrontCamera(front_point); }, kPictureLimitMs)) << ColourAt(front_point);
  DoubleClick(&frame(), wxPoint(10, 10));
  EXPECT_FALSE(frame().Panes().IsPaneEnlarged());
  EXPECT_EQ(p.videoplayer0->GetRect(), kSmall);
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(frame(), *normal); }, kWindowLimitMs)) << Describe(frame());
}

TEST_P(MainWindowOnDesk, ItsMinimiseBoxTakesTheToolWindowsAlongAndTheyComeBackWithIt) {
  StartShown();
  MainWindowParts& p = parts();
  const std::optional<wxRect> map_place = OpenWith(p.btn_map_on, map());
  const std::optional<wxRect> info_place = OpenWith(p.btn_info, *p.info);
  const std::optional<wxRect> place = OnScreen(frame());
  ASSERT_TRUE(map_place && info_place && place) << Describe(map()) << "; " << Describe(*p.info);

  Click(frame().GetBox(wxSkinFrameBase::kIconizeBox));
  if (HasWindowManager()) {
    EXPECT_TRUE(PumpUntil([&] { return !OnScreen(frame()) && !OnScreen(map()) && !OnScreen(*p.info); },
                          kWindowLimitMs))
        << Describe(frame()) << "; " << Describe(map()) << "; " << Describe(*p.info);
    EXPECT_TRUE(frame().IsIconized());
    // The user picks the program in the taskbar.
    RequestActivation(XOf(frame()));
  } else {
    // Nothing could bring a minimised window back: it stays.
    EXPECT_FALSE(PumpUntil([&] { return !OnScreen(frame()); }, 1000));
  }
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(frame(), *place) && ShowsAt(map(), *map_place) &&
                                     ShowsAt(*p.info, *info_place); },
                        kWindowLimitMs))
      << Describe(frame()) << "; " << Describe(map()) << "; " << Describe(*p.info);
  EXPECT_FALSE(frame().IsIconized());
  EXPECT_TRUE(p.btn_map_off->IsShown());
  EXPECT_FALSE(p.btn_map_on->IsShown());

  // The map window's own minimise box only hides it; the main window's map buttons follow.
  Click(map().GetBox(wxSkinFrameBase::kIconizeBox));
  EXPECT_TRUE(PumpUntil([&] { return !OnScreen(map()); }, kWindowLimitMs)) << Describe(map());
  EXPECT_FALSE(map().IsShown());
  EXPECT_TRUE(p.btn_map_on->IsShown());
  EXPECT_FALSE(p.btn_map_off->IsShown());
  EXPECT_TRUE(OnScreen(frame())) << "the main window stays";
}

TEST_P(MainWindowOnDesk, TheToolWindowsStayAboveTheMainWindowWhenItIsClickedOrActivated) {
  StartShown();
  MainWindowParts& p = parts();
  ASSERT_TRUE(OpenWith(p.btn_map_on, map()));
  ASSERT_TRUE(OpenWith(p.btn_setting, settings()));
  ASSERT_TRUE(OpenWith(p.btn_info, *p.info));
  const auto all_above = [&] {
    return IsStackedAbove(XOf(map()), XOf(frame())) && IsStackedAbove(XOf(settings()), XOf(frame())) &&
           IsStackedAbove(XOf(*p.info), XOf(frame()));
  };
  EXPECT_TRUE(PumpUntil(all_above, kWindowLimitMs))
      << "opened below the main window: map " << IsStackedAbove(XOf(map()), XOf(frame())) << ", settings "
      << IsStackedAbove(XOf(settings()), XOf(frame())) << ", information " << IsStackedAbove(XOf(*p.info), XOf(frame()));
  // The user works in the main window.
  Click(&frame(), kMainSurface);
  EXPECT_FALSE(PumpUntil([&] { return !all_above(); }, 1000)) << "a click into the main window covered them";

  // The user works in the map window, then the program brings the main window to the front: the map window comes
  // back above it, where it was. Only a window manager tells the program that its window came to the front; a bare
  // server raises it without a word.
  if (!HasWindowManager()) return;
  const std::optional<wxRect> map_place = OnScreen(map());
  map().Raise();
  ASSERT_TRUE(PumpUntil([&] { return map().IsActive() && IsStackedAbove(XOf(map()), XOf(frame())); },
                        kWindowLimitMs));
  frame().Raise();
  EXPECT_FALSE(PumpUntil([&] { return !IsStackedAbove(XOf(map()), XOf(frame())); }, 1000));
  EXPECT_EQ(OnScreen(map()), map_place);
}

TEST_P(MainWindowOnDesk, TheSettingsAndInformationWindowsOpenAboveTheMainWindowAtTheirPlaces) {
  StartShown();
  // They open where they were laid out at the start, beside the main window's first place.
  const wxPoint first_place = start_place_.GetPosition();
  ASSERT_FALSE(settings().IsShown());
  ASSERT_FALSE(parts().info->IsShown());

  Click(parts().btn_setting);
  const wxRect settings_place(first_place + wxPoint(280, 100), wxSize(405, 615));
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(settings(), settings_place); }, kWindowLimitMs)) << Describe(settings());
  EXPECT_TRUE(PumpUntil([&] { return IsStackedAbove(XOf(settings()), XOf(frame())); }, kWindowLimitMs));

  Click(parts().btn_info);
  const wxRect info_place(first_place + wxPoint(332, 300), wxSize(312, 195));
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(*parts().info, info_place); }, kWindowLimitMs))
      << Describe(*parts().info);
  EXPECT_TRUE(PumpUntil([&] { return IsStackedAbove(XOf(*parts().info), XOf(frame())); }, kWindowLimitMs));
}

TEST_P(MainWindowOnDesk, TheDockedMapWindowFollowsDragsOfTheMainWindowAndDocksAgainAtItsLeftEdge) {
  StartShown();
  MainWindowParts& p = parts();
  Click(p.btn_map_on);
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(map()).has_value(); }, kWindowLimitMs)) << Describe(map());
  EXPECT_TRUE(map().IsDocked());
  EXPECT_FALSE(p.btn_map_on->IsShown());
  EXPECT_TRUE(p.btn_map_off->IsShown());

  // Every step of a drag of the main window takes the docked map window along, keeping its size and its place
  // beside the main window (the window manager may have pulled it onto the screen first).
  const wxRect main_before = *OnScreen(frame());
  const wxRect map_before = *OnScreen(map());
  const auto moved = [](const wxRect& rect, const wxPoint& delta) {
    return wxRect(rect.GetPosition() + delta, rect.GetSize());
  };
  const wxPoint delta(10, 60);  // the map window stays on the screen
  DragMainWindowBy(delta);
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(frame(), moved(main_before, delta)); }, kWindowLimitMs))
      << Describe(frame());
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), moved(map_before, delta)); }, kWindowLimitMs)) << Describe(map());

  // Dragged away from the main window, it stays where it is released and no longer follows.
  const wxPoint away(30, 560);
  DragPointer(map().ClientToScreen(kMapTitle), away + kMapTitle);
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), wxRect(away, map_before.GetSize())); }, kWindowLimitMs))
      << Describe(map());
  EXPECT_FALSE(map().IsDocked());
  const wxRect main_left = *OnScreen(frame());
  DragMainWindowBy(wxPoint(400, -40));
  ASSERT_TRUE(PumpUntil([&] { return ShowsAt(frame(), moved(main_left, wxPoint(400, -40))); }, kWindowLimitMs))
      << Describe(frame());
  EXPECT_TRUE(ShowsAt(map(), wxRect(away, map_before.GetSize()))) << Describe(map());

  // Released with its right edge 7 pixels right of the main window's left edge and its top inside the main
  // window's height, it docks with a 6-pixel overlap.
  const wxRect main_now = *OnScreen(frame());
  const wxPoint near_edge(main_now.x - map_before.width + 7, main_now.y + 50);
  DragPointer(map().ClientToScreen(kMapTitle), near_edge + kMapTitle);
  const wxRect docked(main_now.x - map_before.width + 6, near_edge.y, map_before.width, map_before.height);
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), docked); }, kWindowLimitMs)) << Describe(map());
  EXPECT_TRUE(map().IsDocked());
  // Docked again, it follows the main window.
  DragMainWindowBy(wxPoint(-30, 20));
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), moved(docked, wxPoint(-30, 20))); }, kWindowLimitMs))
      << Describe(map());

  Click(p.btn_map_off);
  EXPECT_TRUE(PumpUntil([&] { return !OnScreen(map()); }, kWindowLimitMs)) << Describe(map());
  EXPECT_TRUE(p.btn_map_on->IsShown());
  EXPECT_FALSE(p.btn_map_off->IsShown());
}

TEST_P(MainWindowOnDesk, MaximisingTheMapWindowHidesTheMainWindowUntilItIsRestored) {
  StartShown();
  const std::optional<wxRect> place = OpenWith(parts().btn_map_on, map());
  ASSERT_TRUE(place) << Describe(map());
  const wxRect work_area = wxDisplay(&map()).GetClientArea();

  Click(map().GetBox(wxSkinFrameBase::kMaximizeBox));
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), work_area) && !OnScreen(frame()); }, kWindowLimitMs))
      << Describe(map()) << "; " << Describe(frame());
  EXPECT_TRUE(map().IsMaximized());

  // The box has followed the window's right end.
  Click(map().GetBox(wxSkinFrameBase::kMaximizeBox));
  EXPECT_TRUE(PumpUntil([&] { return ShowsAt(map(), *place) && OnScreen(frame()); }, kWindowLimitMs))
      << Describe(map()) << "; " << Describe(frame());
  EXPECT_FALSE(map().IsMaximized());

  // Closed while maximised, it gives the main window back.
  Click(map().GetBox(wxSkinFrameBase::kMaximizeBox));
  ASSERT_TRUE(PumpUntil([&] { return !OnScreen(frame()); }, kWindowLimitMs)) << Describe(frame());
  Click(map().GetBox(wxSkinFrameBase::kCloseBox));
  EXPECT_TRUE(PumpUntil([&] { return !OnScreen(map()) && OnScreen(frame()); }, kWindowLimitMs))
      << Describe(map()) << "; " << Describe(frame());
  EXPECT_TRUE(parts().btn_map_on->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Desks, MainWindowOnDesk, kBothDesks, DeskName);

}  // namespace
}  // namespace tarvix::test
