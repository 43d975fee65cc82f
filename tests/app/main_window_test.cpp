// The main window as the user meets it: its controls in place, the card found at start-up, the list buttons,
// clicks in the file list, scrolling, and recordings playing in both panes, on real windows with real players.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/card_part.h"
#include "app/demo_card.h"
#include "app/file_list_view.h"
#include "app/main_window_controls.h"
#include "app/main_window_fixture.h"
#include "app/playback_note_view.h"
#include "playback/viewer.h"
#include "library/list_scroll.h"
#include "settings/location_state.h"
#include "skin/screen_pixels.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_manager.h"
#include "skin/skin_vslider.h"
#include "support/gui_helpers.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoEvent = "Event_15_05_21_13_09_12.ts";

// Names of the demo card's recordings in the order of their times.
const std::vector<std::string> kDemoByTime = {"Rec_15_05_21_13_08_51.ts", kDemoEvent, "Rec_15_05_21_13_09_51.ts",
                                              "Parking_15_05_21_22_15_40.ts", "Rec_15_05_22_08_30_00.ts"};

// The mean colour of a square in the middle of a window, read from the screen.
wxColour MiddleColour(const wxWindow& window) {
  const wxSize size = window.GetClientSize();
  long red = 0, green = 0, blue = 0, count = 0;
  for (int dy = -20; dy <= 20; dy += 10) {
    for (int dx = -20; dx <= 20; dx += 10) {
      const wxColour pixel = WindowPixel(window, wxPoint(size.x / 2 + dx, size.y / 2 + dy));
      if (!pixel.IsOk()) continue;
      red += pixel.Red();
      green += pixel.Green();
      blue += pixel.Blue();
      ++count;
    }
  }
  if (count == 0) return wxColour();
  return wxColour(red / count, green / count, blue / count);
}

bool Reddish(const wxColour& c) { return c.IsOk() && c.Red() > c.Blue() + 60 && c.Red() > c.Green() + 40; }
bool Bluish(const wxColour& c) { return c.IsOk() && c.Blue() > c.Red() + 60 && c.Blue() > c.Green() + 40; }

// The row of a name in the list control, as a click on its name would find it.
int RowOf(wxSkinListCtrl* list, const std::string& name) {
  return list->FindRow(wxSkinListCtrl::kHitColumn, wxString::FromUTF8(name));
}

// Middle of a row's name cell in the list's client coordinates (rows from the top of the list).
wxPoint NameCellOf(wxSkinListCtrl* list, int row) {
  const int pitch = list->GetRowHeight(0);
  return wxPoint(kListColumnWidths[0] + kListColumnWidths[1] + 40, (row - list->GetTopRow()) * pitch + pitch / 2);
}

class MainWindow : public MainWindowTest {};

TEST_F(MainWindow, EveryControlIsRegisteredUnderItsSkinNameWithItsIdAndPlacedByTheSkin) {
  Start();
  MainWindowParts& p = parts();
  struct Row {
    const char* skin_name;
    wxWindow* window;
    int id;
    const char* window_name;
  };
  const Row rows[] = {
      {"videoplayer0", p.videoplayer0, 1201, "panel"},
      {"videoplayer1", p.videoplayer1, 1201, "panel"},
      {"img_list_title_listctrl", p.img_list_title_listctrl, wxID_ANY, "wxSkinCheckBox"},
      {"img_list_listctrl", p.img_list_listctrl, wxID_ANY, "wxSkinCheckBox"},
      {"btn_sln_up", p.btn_sln_up, 251, "wxSkinButton"},
      {"btn_sln_down", p.btn_sln_down, 252, "wxSkinButton"},
      {"sln_file_list", p.sln_file_list, 420, "wxSkinGauge"},
      {"btn_play", p.btn_play, 203, "wxSkinButton"},
      {"btn_stop", p.btn_stop, 223, "wxSkinButton"},
      {"btn_pause", p.btn_pause, 204, "wxSkinButton"},
      {"btn_next", p.btn_next, 205, "wxSkinButton"},
      {"btn_re", p.btn_re, 206, "wxSkinButton"},
      {"btn_map_off", p.btn_map_off, 209, "wxSkinButton"},
      {"btn_map_on", p.btn_map_on, 210, "wxSkinButton"},
      {"btn_info", p.btn_info, 221, "wxSkinButton"},
      {"btn_format", p.btn_format, 222, "wxSkinButton"},
      {"btn_1x", p.btn_1x, 224, "wxSkinButton"},
      {"btn_2x", p.btn_2x, 225, "wxSkinButton"},
      {"btn_3x", p.btn_3x, 226, "wxSkinButton"},
      {"btn_4x", p.btn_4x, 227, "wxSkinButton"},
      {"btn_volume", p.btn_volume, 230, "wxSkinButton"},
      {"btn_volume_mute", p.btn_volume_mute, 231, "wxSkinButton"},
      {"btn_homepage", p.btn_homepage, 228, "wxSkinButton"},
      {"btn_speed", p.btn_speed, 229, "wxSkinButton"},
      {"txt_filename", p.txt_filename, wxID_ANY, "wxSkinStaticText"},
      {"txt_filetype", p.txt_filetype, wxID_ANY, "wxSkinStaticText"},
      {"btxt_play_hour", p.btxt_play_hour, wxID_ANY, "wxSkinStaticText"},
      {"btxt_tot_hour", p.btxt_tot_hour, wxID_ANY, "wxSkinStaticText"},
      {"sln_main_loading", p.sln_main_loading, 401, "wxSkinGauge"},
      {"sln_volume", p.sln_volume, 402, "wxSkinGauge"},
      {"img_gpsmph", p.img_gpsmph, wxID_ANY, "wxSkinCheckBox"},
      {"img_gpskm", p.img_gpskm, wxID_ANY, "wxSkinCheckBox"},
      {"btn_fileopen", p.btn_fileopen, 214, "wxSkinButton"},
      {"btn_file_open", p.btn_fileopen, 214, "wxSkinButton"},
      {"btn_folderopen", p.btn_folderopen, 215, "wxSkinButton"},
      {"btn_filesave", p.btn_filesave, 216, "wxSkinButton"},
      {"btn_changeview", p.btn_changeview, 217, "wxSkinButton"},
      {"btn_setting", p.btn_setting, 218, "wxSkinButton"},
      {"btn_capture", p.btn_capture, 201, "wxSkinButton"},
      {"btn_allfile", p.btn_allfile, 232, "wxSkinButton"},
      {"btn_normal", p.btn_normal, 233, "wxSkinButton"},
      {"btn_event", p.btn_event, 234, "wxSkinButton"},
      {"btn_park", p.btn_park, 235, "wxSkinButton"},
      {"gsensor_bk", p.gsensor_bk, wxID_ANY, "wxSkinCheckBox"},
      {"btxt_gsensor_x", p.btxt_gsensor_x, wxID_ANY, "wxSkinStaticText"},
      {"btxt_gsensor_y", p.btxt_gsensor_y, wxID_ANY, "wxSkinStaticText"},
      {"btxt_gsensor_z", p.btxt_gsensor_z, wxID_ANY, "wxSkinStaticText"},
      {"btxt_gpsspeed", p.btxt_gpsspeed, wxID_ANY, "wxSkinStaticText"},
      {"btxt_gpslat", p.btxt_gpslat, wxID_ANY, "wxSkinStaticText"},
      {"btxt_gpslon", p.btxt_gpslon, wxID_ANY, "wxSkinStaticText"},
      {"btn_mark_in", p.btn_mark_in, 237, "wxSkinButton"},
      {"btn_mark_out", p.btn_mark_out, 238, "wxSkinButton"},
      {"btn_export_clip", p.btn_export_clip, 239, "wxSkinButton"},
  };
  wxSkinManager* skin = wxSkinManager::Get();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.skin_name);
    ASSERT_NE(row.window, nullptr);
    EXPECT_EQ(skin->FindRegisteredWindow(row.skin_name), row.window);
    EXPECT_EQ(row.window->GetParent(), &frame());
    if (row.id != wxID_ANY) {
      EXPECT_EQ(row.window->GetId(), row.id);
    }
    EXPECT_EQ(row.window->GetName(), row.window_name);
    // The skin gives each its place.
    if (const wxSkinWidgetDef* def = skin->FindWidgetDef(row.skin_name)) {
      EXPECT_EQ(row.window->GetRect(), wxRect(def->x, def->y, def->width, def->height));
    } else if (const wxSkinWidgetPlacement* place = skin->FindPlacement(row.skin_name)) {
      EXPECT_EQ(row.window->GetRect(), wxRect(place->x, place->y, place->width, place->height));
    }
  }
  EXPECT_EQ(p.videoplayer0->GetRect(), wxRect(3, 46, 640, 360));
  EXPECT_EQ(p.videoplayer1->GetRect(), wxRect(646, 79, 315, 235));
}

TEST_F(MainWindow, StartsWithItsFixedLooksTextsAndNothingOpen) {
  Start();
  EXPECT_EQ(app_->Context().speed_unit, SpeedUnit::kKmh);
  MainWindowParts& p = parts();
  // Hidden until something plays (the panes) or for good (the homepage), or until asked for.
  for (wxWindow* hidden : std::initializer_list<wxWindow*>{p.videoplayer0, p.videoplayer1, p.img_gpsmph,
                                                           p.btn_volume_mute, p.btn_homepage})
    EXPECT_FALSE(hidden->IsShown()) << hidden->GetName();
  for (wxWindow* shown :
       std::initializer_list<wxWindow*>{p.img_gpskm, p.btn_volume, p.img_list_listctrl, p.gsensor_bk})
    EXPECT_TRUE(shown->IsShown()) << shown->GetName();
  EXPECT_FALSE(p.videoplayer0->IsEnabled());
  EXPECT_FALSE(p.img_list_title_listctrl->IsEnabled());
  EXPECT_TRUE(p.img_list_listctrl->IsEnabled());
  EXPECT_EQ(p.videoplayer0->GetBackgroundColour(), *wxBLACK);

  EXPECT_EQ(p.txt_filename->GetLabel(), "");
  EXPECT_EQ(p.txt_filetype->GetLabel(), "");
  EXPECT_EQ(p.btxt_play_hour->GetLabel(), "00:00");
  EXPECT_EQ(p.btxt_tot_hour->GetLabel(), "/00:00");
  EXPECT_EQ(p.btxt_gsensor_x->GetLabel(), "X:0000");
  EXPECT_EQ(p.btxt_gpslat->GetLabel(), "0");
  EXPECT_EQ(p.txt_filename->GetFont().GetPointSize(), 10);
  EXPECT_EQ(p.txt_filename->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(p.txt_filename->GetForegroundColour(), wxColour(194, 193, 194));
  EXPECT_EQ(p.btxt_gsensor_y->GetForegroundColour(), wxColour(0, 140, 0));
  EXPECT_EQ(p.btxt_gpsspeed->GetFont().GetPointSize(), 26);

  EXPECT_EQ(p.sln_main_loading->GetMax(), 1);
  EXPECT_EQ(p.sln_volume->GetMax(), 100);
  EXPECT_EQ(p.sln_file_list->GetMax(), 1000);
  EXPECT_TRUE(p.img_gpskm->GetNormalImage().IsOk());
  EXPECT_TRUE(p.gsensor_bk->GetNormalImage().IsOk());

  // The header shows its three titles; the rows list is empty with three columns.
  EXPECT_EQ(p.img_list_title_listctrl->GetRowCount(), 0);
  EXPECT_EQ(p.img_list_listctrl->GetColumnCount(), 3);
  EXPECT_EQ(p.img_list_listctrl->GetRowCount(), 0);
  EXPECT_TRUE(p.img_list_title_listctrl->RenderBitmap().IsOk());

  EXPECT_EQ(frame().GetCurrentName(), "");
  EXPECT_EQ(player(0).GetState(), kStateNothingSpecial);
}

// The road of one recording: the event button lists the card's Event folder and plays its first recording, the
// front camera in the large pane and the rear camera in the small one.
TEST_F(MainWindow, EventButtonPlaysTheFirstEventRecordingInBothPanes) {
  const std::string card = AddDemoCard();
  Start();
  EXPECT_EQ(app_->browser_calls, 0);
  Click(parts().btn_event);

  wxSkinListCtrl* list = parts().img_list_listctrl;
  ASSERT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(RowOf(list, kDemoEvent), 0);
  EXPECT_EQ(list->FindRow(0, "     E"), 0);
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(frame().GetCurrentName(), kDemoEvent);
  EXPECT_EQ(frame().GetCurrentPath(), wxString::FromUTF8(card + "/Event/" + kDemoEvent));
  EXPECT_EQ(parts().txt_filename->GetLabel(), kDemoEvent);
  EXPECT_EQ(parts().txt_filetype->GetLabel(), "Event   ");

  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(parts().videoplayer0->IsShown());
  EXPECT_TRUE(parts().videoplayer1->IsShown());
  wxColour front, rear;
  EXPECT_TRUE(PumpUntil([&] { return Reddish(front = MiddleColour(*parts().videoplayer0)); }, 15000))
      << "large pane shows " << ColourText(front);
  EXPECT_TRUE(PumpUntil([&] { return Bluish(rear = MiddleColour(*parts().videoplayer1)); }, 15000))
      << "small pane shows " << ColourText(rear);
}

TEST_F(MainWindow, AllButtonInterleavesTheKindsByTimeAndClicksSelectAndOpenRows) {
  const std::string card = AddDemoCard();
  Start();
  Click(parts().btn_allfile);
  wxSkinListCtrl* list = parts().img_list_listctrl;
  // The card is read off the window's thread; the rows come when it has been.
  ASSERT_TRUE(PumpUntil([&] { return list->GetRowCount() == 5; })) << list->GetRowCount();
  for (std::size_t row = 0; row < kDemoByTime.size(); ++row) EXPECT_EQ(RowOf(list, kDemoByTime[row]), int(row));
  EXPECT_EQ(list->FindRow(0, "     R"), 0);
  EXPECT_EQ(list->FindRow(0, "     E"), 1);
  EXPECT_EQ(list->FindRow(0, "     P"), 3);
  EXPECT_EQ(list->FindRow(1, " 15.05.21"), 0);  // the date of the file, shown beside its name
  // The oldest plays.
  EXPECT_EQ(frame().GetCurrentName(), kDemoByTime[0]);
  EXPECT_EQ(frame().GetCurrentPath(), wxString::FromUTF8(card + "/Rec/20150521_001/" + kDemoByTime[0]));
  ASSERT_TRUE(BothPlaying());

  // A click selects a row and plays nothing new.
  Click(list, NameCellOf(list, 2));
  EXPECT_TRUE(PumpUntil([&] { return list->GetSelection() == 2; }));
  EXPECT_EQ(frame().GetSelectedName(), kDemoByTime[2]);
  EXPECT_EQ(frame().GetCurrentName(), kDemoByTime[0]);

  // A double click plays the row; the parking recording is found in its own folder.
  DoubleClick(list, NameCellOf(list, 3));
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == kDemoByTime[3]; }));
  EXPECT_EQ(frame().GetCurrentPath(), wxString::FromUTF8(card + "/Parking/" + kDemoByTime[3]));
  EXPECT_EQ(list->GetSelection(), 3);
  EXPECT_EQ(parts().txt_filetype->GetLabel(), "Parking ");
  EXPECT_TRUE(BothPlaying());
}

TEST_F(MainWindow, NextAndPreviousStepThroughTheListedRecordingsAndWrapAround) {
  const std::string card = AddDemoCard();
  Start();
  Click(parts().btn_normal);
  wxSkinListCtrl* list = parts().img_list_listctrl;
  ASSERT_TRUE(PumpUntil([&] { return list->GetRowCount() == 3; })) << list->GetRowCount();
  EXPECT_EQ(list->FindRow(0, "     R"), 0);
  EXPECT_EQ(frame().GetCurrentName(), "Rec_15_05_21_13_08_51.ts");
  // A continuous drive plays through: the Normal list steps through its rows, across date folders.
  frame().Execute(MainCommand::kNext);
  frame().Execute(MainCommand::kNext);
  EXPECT_EQ(frame().GetCurrentName(), "Rec_15_05_22_08_30_00.ts");
  EXPECT_EQ(frame().GetCurrentPath(), wxString::FromUTF8(card + "/Rec/20150522_001/Rec_15_05_22_08_30_00.ts"));
  EXPECT_EQ(list->GetSelection(), 2);
  frame().Execute(MainCommand::kNext);
  EXPECT_EQ(frame().GetCurrentName(), "Rec_15_05_21_13_08_51.ts");
  frame().Execute(MainCommand::kPrevious);
  EXPECT_EQ(frame().GetCurrentName(), "Rec_15_05_22_08_30_00.ts");
  EXPECT_TRUE(BothPlaying());

  // An event list of one recording steps onto itself.
  Click(parts().btn_event);
  frame().Execute(MainCommand::kNext);
  EXPECT_EQ(frame().GetCurrentName(), kDemoEvent);
  frame().Execute(MainCommand::kPrevious);
  EXPECT_EQ(frame().GetCurrentName(), kDemoEvent);
  EXPECT_TRUE(BothPlaying());
}

TEST_F(MainWindow, FindsTheCardAtStartUpAndAsksWhichOneWhenThereAreSeveral) {
  {
    const std::string card = AddCard("ONE");
    Start();
    EXPECT_EQ(app_->browser_calls, 0);
    EXPECT_EQ(frame().GetViewer().Recordings().CardRoot(), card);
    EXPECT_EQ(app_->Context().location.card_root, card);
    TearDown();
  }
  AddCard("TWO");
  const std::string second = cards_.temp().path().string() + "/media/TWO";
  Start("", second + "/Event");
  EXPECT_EQ(app_->browser_calls, 1);
  EXPECT_EQ(frame().GetViewer().Recordings().CardRoot(), second);
  EXPECT_TRUE(app_->Context().location.folder_chosen);
}

TEST_F(MainWindow, WithoutAUsbCardTheCommandLineRecordingsCardIsListedAndItPlaysAtOnce) {
  // The demo run: no card reader, the demo card's first recording on the command line.
  const fs::path card = fs::path(cards_.temp().path()) / "demo-card";
  CopyDemoCard(card);
  const std::string recording = (card / "Event" / kDemoEvent).string();
  Start(recording);
  EXPECT_EQ(app_->browser_calls, 0);
  EXPECT_EQ(frame().GetCurrentFolder(), wxString::FromUTF8((card / "Event").string()));
  EXPECT_EQ(frame().GetCurrentName(), kDemoEvent);
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(parts().videoplayer0->IsShown());
  // The list buttons show the same card.
  Click(parts().btn_park);
  EXPECT_EQ(parts().img_list_listctrl->GetRowCount(), 1);
  EXPECT_EQ(frame().GetCurrentName(), "Parking_15_05_21_22_15_40.ts");
}

TEST_F(MainWindow, TheOpenCommandsListAChosenFolderOrOneChosenFile) {
  const std::string card = AddDemoCard();
  Start();
  // A folder: listed by name, its first recording plays.
  frame().ShowChosenFolder(wxString::FromUTF8(card + "/Rec/20150521_001"));
  EXPECT_EQ(parts().img_list_listctrl->GetRowCount(), 2);
  EXPECT_EQ(frame().GetCurrentName(), "Rec_15_05_21_13_08_51.ts");
  EXPECT_TRUE(BothPlaying());
  // A file: listed alone and opened only when picked.
  frame().ShowChosenFile(wxString::FromUTF8(card + "/Parking/Parking_15_05_21_22_15_40.ts"));
  wxSkinListCtrl* list = parts().img_list_listctrl;
  ASSERT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(list->FindRow(0, "     P"), 0);
  EXPECT_EQ(frame().GetCurrentName(), "Rec_15_05_21_13_08_51.ts");
  DoubleClick(list, NameCellOf(list, 0));
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == "Parking_15_05_21_22_15_40.ts"; }));
  EXPECT_EQ(frame().GetCurrentPath(), wxString::FromUTF8(card + "/Parking/Parking_15_05_21_22_15_40.ts"));
  EXPECT_TRUE(BothPlaying());
  // A file that is not a transport stream gives an empty list.
  frame().ShowChosenFile(wxString::FromUTF8(card + "/setting/setup.old"));
  EXPECT_EQ(list->GetRowCount(), 0);
}

// Scrolling a list longer than its control: the buttons, the wheel anywhere over the window, and the slider.
TEST_F(MainWindow, TheListScrollsByItsButtonsTheWheelAndItsSlider) {
  const std::string card = AddCard("MANY");
  fs::create_directories(card + "/Event");
  for (int i = 0; i < 40; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/Event/Event_15_05_21_13_%02d_00.ts", i);
    std::ofstream(card + name).put('x');
  }
  Start();
  Click(parts().btn_event);
  // None of these recordings plays: the viewer steps over each (moving the list's selection) until a whole turn
  // played nothing. Scrolling is looked at once that has ended, or the list moves under the test's clicks.
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.skipped.gave_up; }, 120000));
  wxSkinListCtrl* list = parts().img_list_listctrl;
  wxSkinVSlider* slider = parts().sln_file_list;
  ASSERT_EQ(list->GetRowCount(), 40);
  const ListGeometry geometry = GeometryOf(*list, *slider);
  ASSERT_EQ(geometry.pitch, 23);
  const int hidden = HiddenRows(geometry);
  ASSERT_GT(hidden, 2);
  const auto down = [&](int value) { return *tarvix::ScrollListDown(geometry, value); };
  const auto up = [&](int value) { return *tarvix::ScrollListUp(geometry, value); };

  Click(parts().btn_sln_down);
  Click(parts().btn_sln_down);
  const int two_down = down(down(0));
  EXPECT_EQ(slider->GetValue(), two_down);
  EXPECT_EQ(list->GetTopRow(), hidden * two_down / 1000);
  EXPECT_GT(list->GetTopRow(), 0);
  Click(parts().btn_sln_up);
  EXPECT_EQ(slider->GetValue(), up(two_down));

  // The wheel over the (disabled) large video pane and over the list itself.
  const int before_wheel = slider->GetValue();
  MovePointerTo(*parts().videoplayer0, wxPoint(320, 180));
  ClickButton(5);
  EXPECT_TRUE(PumpUntil([&] { return slider->GetValue() == down(before_wheel); })) << slider->GetValue();
  MovePointerTo(*list, wxPoint(100, 100));
  ClickButton(4);
  ClickButton(4);
  ClickButton(4);
  EXPECT_TRUE(PumpUntil([&] { return slider->GetValue() == 0; })) << slider->GetValue();
  EXPECT_EQ(list->GetTopRow(), 0);

  // A click near the bottom of the slider's track shows the rows its value stands for, bottom aligned.
  Click(slider, wxPoint(slider->GetClientSize().x / 2, slider->GetClientSize().y - 2));
  EXPECT_GT(slider->GetValue(), 900);
  EXPECT_EQ(list->GetTopRow(), hidden * slider->GetValue() / 1000);
  EXPECT_TRUE(list->GetBottomAligned());

  // A short list cannot scroll: a fresh fill starts at the top and the slider goes back to 0.
  Click(parts().btn_park);
  EXPECT_EQ(slider->GetValue(), 0);
  EXPECT_EQ(list->GetTopRow(), 0);
  Click(parts().btn_sln_down);
  EXPECT_EQ(slider->GetValue(), 0);
}

// Cards as they come: missing folders, a folder that is a file, junk files, names too short to carry a time, and a
// recording that vanishes between listing and opening. The list shows what it can; nothing crashes.
TEST_F(MainWindow, BadCardsShowWhatTheyCanWithoutCrashing) {
  const std::string card = AddCard("BAD");
  std::ofstream(card + "/Parking").put('x');  // a file where the folder should be
  for (const char* junk : {"/Event/notes.txt", "/Event/Event_15_05_21_13_00_00.mp4", "/Event/E.ts", "/thumb.jpg",
                           "/Rec/20150521_001/readme", "/Rec/Rec_15_05_21_13_00_00.ts"}) {
    fs::create_directories(fs::path(card + junk).parent_path());
    std::ofstream(card + junk).put('x');
  }
  fs::copy_file(SharedDemoCard() / "Event" / kDemoEvent, card + "/Event/" + kDemoEvent);
  fs::copy_file(SharedDemoCard() / "Event" / kDemoEvent, card + "/Event/Event_15_05_21_14_00_00.ts");
  Start();

  Click(parts().btn_park);
  EXPECT_EQ(parts().img_list_listctrl->GetRowCount(), 0);
  EXPECT_EQ(frame().GetCurrentName(), "");
  EXPECT_FALSE(parts().videoplayer0->IsShown());

  // Only the .ts names are listed, the short one too; it sorts first, cannot play and is stepped over with a note.
  Click(parts().btn_event);
  wxSkinListCtrl* list = parts().img_list_listctrl;
  ASSERT_EQ(list->GetRowCount(), 3);
  EXPECT_EQ(RowOf(list, "E.ts"), 0);
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == kDemoEvent; }));
  EXPECT_TRUE(BothPlaying());
  EXPECT_EQ(frame().Note().Text(), "Skipped E.ts: damaged or not a recording");

  // The recording vanished after it was listed: it is stepped over the same way, and the next one plays.
  fs::remove(card + "/Event/" + kDemoEvent);
  DoubleClick(list, NameCellOf(list, RowOf(list, kDemoEvent)));
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == "Event_15_05_21_14_00_00.ts"; }));
  EXPECT_EQ(parts().txt_filename->GetLabel(), "Event_15_05_21_14_00_00.ts");
  EXPECT_TRUE(BothPlaying());
  EXPECT_EQ(frame().Note().Text(), std::string("Skipped ") + kDemoEvent + ": missing or unreadable");

  // The All list skips what is not a recording of a kind folder.
  Click(parts().btn_allfile);
  // The event recording left, and the Rec_ file lying directly in Rec.
  EXPECT_TRUE(PumpUntil([&] { return list->GetRowCount() == 2; })) << list->GetRowCount();
  EXPECT_EQ(RowOf(list, "notes.txt"), -1);
}

// A list of many pages comes onto the screen whole and in order; a list asked for while its pages are still coming
// replaces it, and none of the old list's pages lands in the new one.
TEST_F(MainWindow, AListOfManyPagesComesInWholeAndAnotherListReplacesItAtOnce) {
  const std::string card = AddCard("LONG");
  for (int day = 1; day <= 25; ++day) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "/Rec/201506%02d_001", day);
    fs::create_directories(card + folder);
    for (int minute = 0; minute < 400; ++minute) {
      char name[96];
      std::snprintf(name, sizeof name, "%s/Rec_15_06_%02d_%02d_%02d_00.ts", folder, day, minute / 60, minute % 60);
      std::ofstream(card + name);
    }
  }
  fs::create_directories(card + "/Event");
  std::ofstream(card + "/Event/Event_15_06_30_12_00_00.ts");
  Start();
  wxSkinListCtrl* list = parts().img_list_listctrl;
  Click(parts().btn_allfile);
  ASSERT_TRUE(PumpUntil([&] { return list->GetRowCount() == 10001; }, 30000)) << list->GetRowCount();
  EXPECT_EQ(RowOf(list, "Rec_15_06_01_00_00_00.ts"), 0);
  EXPECT_EQ(RowOf(list, "Rec_15_06_25_06_39_00.ts"), 9999);
  EXPECT_EQ(RowOf(list, "Event_15_06_30_12_00_00.ts"), 10000);

  // Again, and the event list asked for as soon as the new list's first page is on the screen.
  const std::uint64_t before = frame().ShownState().list_revision;
  // Shared, not on this stack: the handler stays bound until the window goes.
  const auto rows_when_cut = std::make_shared<int>(-1);
  wxMainFrame* const window = &frame();
  window->Bind(EVT_VIEWER_STATE_SHOWN, [window, list, before, rows_when_cut](wxCommandEvent& event) {
    event.Skip();
    if (*rows_when_cut >= 0 || window->ShownState().list_revision == before) return;
    *rows_when_cut = list->GetRowCount();
    window->Execute(MainCommand::kEvent);
  });
  Click(parts().btn_allfile);
  ASSERT_TRUE(PumpUntil([&] { return *rows_when_cut >= 0; }, 30000));
  EXPECT_LT(*rows_when_cut, 10001) << "the list came in one go: no pages to cut short";
  ASSERT_TRUE(PumpUntil([&] { return list->GetRowCount() == 1; }));
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(RowOf(list, "Event_15_06_30_12_00_00.ts"), 0);
}

TEST_F(MainWindow, ACardWithThousandsOfRecordingsIsListedWhole) {
  const std::string card = AddCard("FULL");
  for (int day = 1; day <= 30; ++day) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "/Rec/201505%02d_001", day);
    fs::create_directories(card + folder);
    for (int minute = 0; minute < 100; ++minute) {
      char name[96];
      std::snprintf(name, sizeof name, "%s/Rec_15_05_%02d_%02d_%02d_00.ts", folder, day, minute / 60, minute % 60);
      std::ofstream(card + name);
      std::snprintf(name, sizeof name, "%s/thumb_%02d_%02d.jpg", folder, day, minute);
      std::ofstream(card + name);
    }
  }
  Start();
  Click(parts().btn_allfile);
  wxSkinListCtrl* list = parts().img_list_listctrl;
  ASSERT_TRUE(PumpUntil([&] { return list->GetRowCount() == 3000; })) << list->GetRowCount();
  EXPECT_EQ(RowOf(list, "Rec_15_05_01_00_00_00.ts"), 0);
  EXPECT_EQ(RowOf(list, "Rec_15_05_30_01_39_00.ts"), 2999);
  // The last rows can be reached: near the end by the slider, then row by row with the down button, which moves
  // even though a row is less than one unit of the slider here.
  wxSkinVSlider* slider = parts().sln_file_list;
  Click(slider, wxPoint(slider->GetClientSize().x / 2, slider->GetClientSize().y - 2));
  const int top_near_end = list->GetTopRow();
  EXPECT_GT(top_near_end, 2900);
  Click(parts().btn_sln_down);
  EXPECT_GT(list->GetTopRow(), top_near_end);
  for (int press = 0; press < 10 && slider->GetValue() <= 1000; ++press) Click(parts().btn_sln_down);
  EXPECT_EQ(list->GetTopRow(), HiddenRows(GeometryOf(*list, *slider)));
}

// Cards come and go while the program runs: the mount table tells, through the watcher.
TEST_F(MainWindow, ACardPutInLaterIsListedAndOneTakenOutStopsItsRecording) {
  Start();
  ASSERT_TRUE(frame().GetViewer().Recordings().CardRoot().empty());
  const std::string card = AddDemoCard();
  frame().Card().NotifyMountsChanged();  // as the kernel's change of the mount table would
  ASSERT_TRUE(PumpUntil([&] { return frame().GetViewer().Recordings().CardRoot() == card; }));
  Click(parts().btn_event);
  EXPECT_EQ(frame().GetCurrentName(), "Event_15_05_21_13_09_12.ts");
  ASSERT_TRUE(BothPlaying());

  cards_.Unmount(card);
  frame().Card().NotifyMountsChanged();
  EXPECT_TRUE(PumpUntil([&] { return parts().img_list_listctrl->GetRowCount() == 0; }));
  EXPECT_NE(player(0).GetState(), kStatePlaying);
  EXPECT_NE(player(1).GetState(), kStatePlaying);
  EXPECT_FALSE(parts().videoplayer0->IsShown());
  EXPECT_TRUE(frame().GetViewer().Recordings().CardRoot().empty());
  Click(parts().btn_event);
  EXPECT_EQ(parts().img_list_listctrl->GetRowCount(), 0) << "no card, no list";
}

}  // namespace
}  // namespace tarvix::test
