// A card copied to the disk and opened with FOLDER or OPEN, with no card reader: it is the card for the list
// buttons and the settings window, as a folder picked at the start-up prompt is. ALL and NORMAL used to empty the
// list and stop playback.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/demo_card.h"
#include "app/main_window_fixture.h"
#include "playback/viewer.h"
#include "skin/skin_button.h"
#include "settings/set_frame.h"
#include "settings/settings_window_parts.h"
#include "skin/skin_list_ctrl.h"
#include "support/gui_helpers.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetupOld =
    "[Setting]\r\nVoiceRecord = 3\r\nVoiceGuide = 1\r\nShockSensitivity = 2\r\nParkingWatch = 0\r\nVoltageCut = 4\r\n"
    "\r\n[GMT]\r\n-,5,0\r\n";

TEST_F(MainWindowTest, ACardCopiedToTheDiskIsTheCardOnceAFolderOrFileOfItIsOpened) {
  const fs::path copy = Home() / "card copy";
  fs::create_directories(copy);
  CopyDemoCard(copy);
  fs::create_directories(copy / "setting");
  std::ofstream(copy / "setting" / "setup.old") << kSetupOld;
  Start();
  ASSERT_EQ(frame().GetViewer().Recordings().CardRoot(), "");
  wxSkinListCtrl* list = parts().img_list_listctrl;

  struct Case {
    const char* name;
    bool file;
    fs::path chosen;
  };
  const fs::path some_event = fs::directory_iterator(copy / "Event")->path();
  const Case cases[] = {
      {"FOLDER on its Event folder", false, copy / "Event"},
      {"OPEN on one of its recordings", true, some_event},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame().GetViewer().Recordings().SetCardRoot("");
    app_->Context().location.card_root.clear();
    if (c.file) frame().ShowChosenFile(wxString::FromUTF8(c.chosen.string()));
    else frame().ShowChosenFolder(wxString::FromUTF8(c.chosen.string()));
    EXPECT_EQ(frame().GetViewer().Recordings().CardRoot(), copy.string());

    Click(parts().btn_allfile);
    EXPECT_TRUE(PumpUntil([&] { return list->GetRowCount() == 5; })) << list->GetRowCount();
    EXPECT_TRUE(BothPlaying());
    Click(parts().btn_normal);
    EXPECT_TRUE(PumpUntil([&] { return list->GetRowCount() == 3; })) << list->GetRowCount();
    EXPECT_TRUE(frame().GetCurrentPath().StartsWith(wxString::FromUTF8((copy / "Rec").string())))
        << frame().GetCurrentPath();
    EXPECT_TRUE(BothPlaying());
  }

  // The settings window reads the copy's own settings file, and a save goes back beside it.
  wxSetFrame* settings = app_->settings_window.frame;
  settings->Open();
  EXPECT_EQ(settings->GetRecord().VoiceRecord, 3);
  EXPECT_EQ(settings->GetRecord().zone_code, "-,5,0");
  EXPECT_EQ(app_->settings_window.txt_setting_note->GetLabel(), "");
  settings->Save();
  EXPECT_TRUE(fs::exists(copy / "setting" / "setup.new"));

  // A folder of no card leaves the card as it was.
  const fs::path loose = Home() / "loose";
  fs::create_directories(loose);
  fs::copy_file(some_event, loose / some_event.filename());
  frame().ShowChosenFolder(wxString::FromUTF8(loose.string()));
  EXPECT_EQ(frame().GetViewer().Recordings().CardRoot(), copy.string());
}

}  // namespace
}  // namespace tarvix::test
