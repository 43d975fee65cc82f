// The settings window as the program builds it: option faces, the clock, the time zone, the folder, saving and the
// snap to the main window. System services (card, folder browser, message box, clock) are replaced by fakes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/stattext.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/tarvix_app.h"
#include "map/map_frame.h"
#include "settings/set_frame.h"
#include "settings/set_frame_controls.h"
#include "skin/control_test_support.h"
#include "skin/screen_pixels.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the "\r\n" line ends the tests compare. A file that cannot be opened reads as
// an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A press and release on a button, as the pointer gives them.
void Click(wxWindow* button) {
  SendMouse(button, wxEVT_LEFT_DOWN, 2, 2, true);
  SendMouse(button, wxEVT_LEFT_UP, 2, 2);
}

// Picks an entry of the time-zone box the way the drop-down list does: the box selects it, then tells its parent.
void ChooseTimeZone(wxComboBox* box, int index) {
  box->SetSelection(index);
  // SetSelection() sends no event of its own, so the notification is built by hand. ProcessEvent()
  // runs the handlers before it returns, and a command event climbs to the parent windows, so
  // callers can check the record straight away.
  wxCommandEvent chosen(wxEVT_COMBOBOX, box->GetId());
  chosen.SetInt(index);
  chosen.SetString(box->GetString(index));
  chosen.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(chosen);
}

struct Message {
  wxString text;
  wxString caption;
};

// Builds the whole application for each test and steers the settings window through its service
// callbacks. A test sets a member such as card_root_ or now_, opens the window or clicks in it,
// and then reads the faces, the record, the note or the written file.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    app_ = std::make_unique<TarvixApp>();
    wxApp::SetInstance(toolkit_app);  // constructing an application object makes it the current one
    ASSERT_TRUE(app_->OnInit());
    parts_ = &app_->settings_window;
    frame_ = parts_->frame;
    ASSERT_NE(frame_, nullptr);
    // The callbacks capture the fixture and read its members when they are called, so a test can
    // change the card, the picked folder or the time between two clicks without installing the
    // services again. Messages are recorded instead of shown, as a modal box would stop the test.
    SetFrameServices services;
    services.first_card_root = [this] { return card_root_; };
    services.pick_folder = [this] { return picked_folder_; };
    services.show_message = [this](const wxString& text, const wxString& caption) {
      messages_.push_back({text, caption});
    };
    services.local_time = [this] { return now_; };
    frame_->SetServices(services);
    Pump();
  }
  void TearDown() override {
    // Runs even when an assertion in SetUp() failed, hence the checks before the main frame is
    // used. Destroy() on a top-level window merely schedules its deletion, so events are pumped
    // before the skin manager and the application object go away. The settings window is a child
    // of the main frame and goes with it.
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    if (app_ && app_->main_window.frame) app_->main_window.frame->Destroy();
    Pump();
    wxSkinManager::Free();
    app_.reset();
    wxApp::SetInstance(toolkit_app);  // and destroying one clears it
  }

  // The selected faces on show, one per group; a group whose two faces of one option show together (or neither
  // does) is reported by name.
  std::vector<std::string> SelectedFacesShown() const {
    // Results follow the order of kSettingsOptions, so expected lists must name the groups in that
    // order. IsShown() reads a face's own flag, whether or not the frame around it is visible.
    std::vector<std::string> shown;
    for (const SettingsOption& option : kSettingsOptions) {
      const bool selected = (parts_->*option.selected.member)->IsShown();
      const bool unselected = (parts_->*option.unselected.member)->IsShown();
      // The odd entry makes any comparison with a list of plain face names fail, and the failure
      // message then names the option at fault.
      if (selected == unselected) shown.push_back(std::string("both or neither of ") + option.selected.name);
      else if (selected) shown.push_back(option.selected.name);
    }
    return shown;
  }

  std::vector<std::string> ClockFieldTexts() const {
    std::vector<std::string> texts;
    for (const SettingsTextField& field : kClockFields)
      texts.push_back((parts_->*field.member)->GetValue().utf8_string());
    return texts;
  }

  int ClockFieldsShown() const {
    int shown = 0;
    // IsShown() adds 1 for a visible field and 0 for a hidden one.
    for (const SettingsTextField& field : kClockFields) shown += (parts_->*field.member)->IsShown();
    return shown;
  }

  // Picks the temporary folder with the folder button, so that saving writes there.
  void ChooseTempFolder() {
    // Set before the click, because the button gets its folder from the pick_folder callback,
    // which returns this member.
    picked_folder_ = wxString(temp_.path().string());
    Click(parts_->btn_selmem);
  }
  // The close box the skin gives the window.
  void CloseWithCloseBox() {
    wxSkinButton* close = frame_->GetBox(wxSkinFrameBase::kCloseBox);
    // A fatal assertion in a helper leaves the helper, not the test that called it.
    ASSERT_NE(close, nullptr);
    Click(close);
  }
  // Saving writes setup.new, while the window reads its settings from setup.old, so a save never
  // changes a test's input file.
  std::string WrittenFile() const { return ReadBytes(temp_.path() / "setting" / "setup.new"); }
  // The note as one line (it wraps inside its place).
  std::string Note() const {
    wxString note = parts_->txt_setting_note->GetLabel();
    note.Replace("\n", " ");
    return note.utf8_string();
  }

  std::unique_ptr<TarvixApp> app_;
  // Points into app_, as does the frame taken from it; neither may be used after TearDown() has
  // reset app_.
  SettingsWindowParts* parts_ = nullptr;
  wxSetFrame* frame_ = nullptr;
  TempDir temp_;
  // Empty means that no card is found.
  std::string card_root_;
  // No value stands for a folder dialog the user cancelled.
  std::optional<wxString> picked_folder_;
  std::vector<Message> messages_;
  // The clock reads 1 March 2013, 09:05:07. tm_year counts from 1900 and tm_mon from 0. The
  // single-digit parts make the zero padding visible: the fields must show "03", "01", "09", "05"
  // and "07".
  std::tm now_ = [] {
    std::tm t{};
    t.tm_year = 2013 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
  }();
};

// What the window shows when it opens before any card was read: one selected face for each group,
// in the order SelectedFacesShown() returns them.
const std::vector<std::string> kInitialSelection = {"rd_voicemidp", "rd_micmidp", "rd_sensMp", "rd_parkMOTIONp",
                                                    "rd_volcut120p"};

TEST_F(SettingsWindowTest, IsBuiltHiddenWithEveryControlRegisteredUnderItsSkinName) {
  EXPECT_EQ(frame_->GetName(), "RAVAR EZA DARIRA SET");
  EXPECT_EQ(frame_->GetParent(), app_->main_window.frame);
  EXPECT_FALSE(frame_->IsShown());
  wxSkinManager* skin = wxSkinManager::Get();
  EXPECT_EQ(skin->FindRegisteredWindow("SetFrame"), frame_);

  // Gathers names and windows from the same tables the other helpers use, so that one loop can
  // check registration and parent for all of them.
  std::vector<std::pair<std::string, wxWindow*>> named;
  for (const SettingsOption& option : kSettingsOptions) {
    named.emplace_back(option.unselected.name, parts_->*option.unselected.member);
    named.emplace_back(option.selected.name, parts_->*option.selected.member);
  }
  for (const SettingsButton& button : kSettingsCommandButtons) named.emplace_back(button.name, parts_->*button.member);
  // Counted before the clock fields and the zone box join the list: two faces for each option,
  // plus the command buttons.
  ASSERT_EQ(named.size(), 42u);
  for (const SettingsTextField& field : kClockFields) named.emplace_back(field.name, parts_->*field.member);
  named.emplace_back("comboGMT", parts_->comboGMT);
  for (const auto& [name, window] : named) {
    SCOPED_TRACE(name);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(skin->FindRegisteredWindow(name), window);
    EXPECT_EQ(window->GetParent(), frame_);
  }
  // A few ids the skin and the camera's tools know the faces by.
  EXPECT_EQ(parts_->rd_voiceoffn->GetId(), 401);
  EXPECT_EQ(parts_->rd_volcut243n->GetId(), 439);
  EXPECT_EQ(parts_->rd_michighp->GetId(), 454);
  EXPECT_EQ(parts_->cb_settimep->GetId(), 429);
  EXPECT_EQ(parts_->btn_setsave->GetId(), 415);
  EXPECT_EQ(parts_->txtctrlSec->GetId(), 436);

  wxComboBox* box = parts_->comboGMT;
  ASSERT_EQ(box->GetCount(), 93u);
  // The starting zone is just text in the box, with no entry selected. Code that reads the
  // selection has to cope with wxNOT_FOUND until the user picks an entry.
  EXPECT_EQ(box->GetValue(), "(GMT+09:00) Seoul");
  EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(box->GetString(0), "(GMT-12:00) International Date Line West");
  EXPECT_EQ(box->GetString(92), "(GMT+12:00) Petropavlovsk-Kamchatsky");
}

TEST_F(SettingsWindowTest, ShowsExactlyTheSelectedFaceOfEachGroupAsOptionsAreClicked) {
  frame_->Open();
  EXPECT_TRUE(frame_->IsShown());
  EXPECT_EQ(SelectedFacesShown(), kInitialSelection);

  // A click on an unselected face stores that option's code and swaps the two faces: rd_volcut243n
  // gives VoltageCut 5 and brings up rd_volcut243p, while the other four groups stay as they were.
  Click(parts_->rd_volcut243n);
  EXPECT_EQ(frame_->GetRecord().VoltageCut, 5);
  EXPECT_EQ(SelectedFacesShown(), (std::vector<std::string>{"rd_voicemidp", "rd_micmidp", "rd_sensMp",
                                                            "rd_parkMOTIONp", "rd_volcut243p"}));

  Click(parts_->rd_voiceoffn);
  Click(parts_->rd_michighn);
  Click(parts_->rd_sensLn);
  Click(parts_->rd_parkALLn);
  const std::vector<std::string> changed = {"rd_voiceoffp", "rd_michighp", "rd_sensLp", "rd_parkALLp",
                                            "rd_volcut243p"};
  EXPECT_EQ(SelectedFacesShown(), changed);
  // A reference, so the checks at the end of the test see the record as it is after the later
  // clicks.
  const CameraSettings& record = frame_->GetRecord();
  EXPECT_EQ(record.VoiceRecord, 0);
  EXPECT_EQ(record.VoiceGuide, 3);
  EXPECT_EQ(record.ShockSensitivity, 0);
  EXPECT_EQ(record.ParkingWatch, 0);

  // The selected face of the option already chosen changes nothing.
  Click(parts_->rd_volcut243p);
  Click(parts_->rd_sensLp);
  EXPECT_EQ(SelectedFacesShown(), changed);
  EXPECT_EQ(record.VoltageCut, 5);
  EXPECT_EQ(record.ShockSensitivity, 0);
}

TEST_F(SettingsWindowTest, RealPointerClickOnAnOptionOfTheSkinSelectsIt) {
  frame_->Open();
  wxSkinButton* face = parts_->rd_volcut243n;
  // Unlike Click(), this test uses the pointer itself. The face must be on screen and have its
  // real size before its middle is worked out, or the pointer would land elsewhere.
  ASSERT_TRUE(PumpUntil([&] { return face->IsShownOnScreen() && face->GetSize().x > 10; }));
  MovePointerTo(*face, wxPoint(face->GetSize().x / 2, face->GetSize().y / 2));
  PressLeft();
  ReleaseLeft();
  // Pointer input arrives through the event loop, so the result is waited for instead of checked
  // at once.
  EXPECT_TRUE(PumpUntil([&] { return frame_->GetRecord().VoltageCut == 5; }));
  EXPECT_EQ(SelectedFacesShown(), (std::vector<std::string>{"rd_voicemidp", "rd_micmidp", "rd_sensMp",
                                                            "rd_parkMOTIONp", "rd_volcut243p"}));
}

TEST_F(SettingsWindowTest, OpeningShowsTheCardsCodesAndZoneAndWithoutACardThePreviousOnesWithANote) {
  // These codes differ from the starting selection in all five groups, so a value that was not
  // read shows up. VoiceRecord 3 must give rd_voicehighp, VoiceGuide 0 rd_micoffp,
  // ShockSensitivity 2 rd_sensHp, ParkingWatch 0 rd_parkALLp and VoltageCut 4 rd_volcut240p. The
  // zone code holds sign, hours and minutes: "-,5,0" is GMT-05:00.
  temp_.Write("setting/setup.old",
              "#MARLOX setting Information\r\n\r\n[Setting]\r\nVoiceRecord = 3\r\nVoiceGuide = 0\r\n"
              "ShockSensitivity = 2\r\nParkingWatch = 0\r\nVoltageCut = 4\r\n\r\n[GMT]\r\n-,5,0\r\n");
  card_root_ = temp_.path().string();
  frame_->Open();
  const std::vector<std::string> from_card = {"rd_voicehighp", "rd_micoffp", "rd_sensHp", "rd_parkALLp",
                                              "rd_volcut240p"};
  EXPECT_EQ(SelectedFacesShown(), from_card);
  EXPECT_EQ(frame_->GetRecord().zone_code, "-,5,0");
  EXPECT_EQ(parts_->comboGMT->GetValue(), "(GMT-05:00) Eastern Time (US and Canada)");
  EXPECT_EQ(Note(), "");

  CloseWithCloseBox();
  // With the card gone, opening again keeps the values read earlier instead of returning to the
  // starting ones; the note tells the user that they do not come from the camera now.
  card_root_.clear();
  frame_->Open();
  EXPECT_EQ(SelectedFacesShown(), from_card);
  EXPECT_EQ(frame_->GetRecord().zone_code, "-,5,0");
  EXPECT_EQ(Note(), "No card: values not from the camera");

  // A choice that was never saved also survives closing and reopening while there is no card to
  // read from.
  Click(parts_->rd_volcut118n);
  CloseWithCloseBox();
  frame_->Open();
  EXPECT_EQ(SelectedFacesShown(), (std::vector<std::string>{"rd_voicehighp", "rd_micoffp", "rd_sensHp",
                                                            "rd_parkALLp", "rd_volcut118p"}));
}

TEST_F(SettingsWindowTest, ClockFaceFillsTheFieldsWithTheLocalTimeAndHidesThemAgain) {
  frame_->Open();
  EXPECT_EQ(ClockFieldsShown(), 0);
  EXPECT_TRUE(parts_->cb_settimen->IsShown());
  EXPECT_FALSE(parts_->cb_settimep->IsShown());

  // Stale text in a hidden field must be overwritten when the clock is turned on. ChangeValue()
  // sends no text event, so this does not look like typing.
  parts_->txtctrlDay->ChangeValue("left over");
  Click(parts_->cb_settimen);
  EXPECT_TRUE(frame_->GetRecord().clock_option);
  EXPECT_EQ(ClockFieldsShown(), 6);
  EXPECT_EQ(ClockFieldTexts(), (std::vector<std::string>{"2013", "03", "01", "09", "05", "07"}));
  EXPECT_FALSE(parts_->cb_settimen->IsShown());
  EXPECT_TRUE(parts_->cb_settimep->IsShown());

  Click(parts_->cb_settimep);
  EXPECT_FALSE(frame_->GetRecord().clock_option);
  EXPECT_EQ(ClockFieldsShown(), 0);
  EXPECT_TRUE(parts_->cb_settimen->IsShown());
  EXPECT_FALSE(parts_->cb_settimep->IsShown());

  ChooseTempFolder();
  Click(parts_->btn_setsave);
  const std::string written = WrittenFile();
  // Finding the zone first proves that the file was written; the missing [Time] section is then a
  // result of the option being off, not of an empty read.
  EXPECT_NE(written.find("[GMT]\r\n+,9,0\r\n"), std::string::npos);
  EXPECT_EQ(written.find("[Time]"), std::string::npos);
}

TEST_F(SettingsWindowTest, CloseBoxTurnsTheClockOptionOffForTheNextOpeningAndSave) {
  frame_->Open();
  Click(parts_->cb_settimen);
  ASSERT_TRUE(frame_->GetRecord().clock_option);
  // Closing drops the clock option, unlike the other choices, so an opening later on does not set
  // the camera's clock without the user asking again.
  CloseWithCloseBox();
  EXPECT_FALSE(frame_->IsShown());
  EXPECT_FALSE(frame_->GetRecord().clock_option);

  frame_->Open();
  EXPECT_EQ(ClockFieldsShown(), 0);
  EXPECT_TRUE(parts_->cb_settimen->IsShown());
  EXPECT_FALSE(parts_->cb_settimep->IsShown());
  ChooseTempFolder();
  Click(parts_->btn_setsave);
  EXPECT_EQ(WrittenFile().find("[Time]"), std::string::npos);
}

TEST_F(SettingsWindowTest, TimeZoneEntrySetsTheZoneCodeAndWithoutACardItStaysAcrossOpenings) {
  frame_->Open();
  EXPECT_EQ(parts_->comboGMT->GetValue(), "(GMT+09:00) Seoul");
  EXPECT_EQ(frame_->GetRecord().zone_code, "+,9,0");
  // The code is taken from the chosen entry: number 85 gives "-,4,30", that is 4 hours 30 minutes
  // behind. A zero offset can carry a minus sign too, as entry 26 shows with "-,0,0".
  ChooseTimeZone(parts_->comboGMT, 85);
  EXPECT_EQ(frame_->GetRecord().zone_code, "-,4,30");
  ChooseTimeZone(parts_->comboGMT, 26);
  EXPECT_EQ(frame_->GetRecord().zone_code, "-,0,0");

  // The user's pick among the entries of one offset stays.
  ChooseTimeZone(parts_->comboGMT, 62);
  CloseWithCloseBox();
  frame_->Open();
  // The code "+,9,0" is the one the window started with, when the box showed Seoul. The code alone
  // therefore cannot tell which entry was picked, and the reopened window has to remember the
  // entry itself.
  EXPECT_EQ(frame_->GetRecord().zone_code, "+,9,0");
  EXPECT_EQ(parts_->comboGMT->GetValue(), "(GMT+09:00) Osaka, Sapporo, Tokyo");

  // A zone no entry has is shown as its offset, and written back as the camera wrote it.
  temp_.Write("setting/setup.old", "[Setting]\nA = 1\nB = 1\nC = 1\nD = 1\nE = 1\n[GMT]\n+,3,7\n");
  card_root_ = temp_.path().string();
  // The window is still open here; opening it again reads the card that has just appeared.
  frame_->Open();
  // The label pads the minutes to two digits, 7 to "07", but the code must go back to the file
  // unpadded as "+,3,7".
  EXPECT_EQ(parts_->comboGMT->GetValue(), "(GMT+03:07)");
  // No folder was picked in this test, so the save goes to the card, which is the same temporary
  // folder WrittenFile() reads.
  Click(parts_->btn_setsave);
  EXPECT_NE(WrittenFile().find("[GMT]\r\n+,3,7\r\n"), std::string::npos);
}

// An unchanged save gives the camera back its own settings, zone included; the card folder picked with the folder
// button is read before it is written to. Both used to write the window's defaults over the camera's file.
TEST_F(SettingsWindowTest, UnchangedSaveWritesBackWhatTheCardHolds) {
  TempDir card_folder;
  card_folder.Write("setting/setup.old",
                    "[Setting]\r\nVoiceRecord = 3\r\nVoiceGuide = 1\r\nShockSensitivity = 2\r\nParkingWatch = 0\r\n"
                    "VoltageCut = 4\r\n\r\n[GMT]\r\n-,5,0\r\n");
  struct Case {
    const char* name;
    bool through_card_folder_button;
  };
  for (const Case& c : {Case{"the card found", false}, Case{"a folder picked with Card folder", true}}) {
    SCOPED_TRACE(c.name);
    // Removes the file of the previous round, which would otherwise satisfy the check below even
    // if this round wrote nothing.
    fs::remove_all(card_folder.path() / "setting" / "setup.new");
    if (c.through_card_folder_button) {
      card_root_.clear();
      frame_->Open();
      EXPECT_EQ(Note(), "No card: values not from the camera");
      picked_folder_ = wxString(card_folder.path().string());
      // The click alone has to load the folder's settings. Open() is not called again, so the note
      // can turn empty only through the button.
      Click(parts_->btn_selmem);
    } else {
      card_root_ = card_folder.path().string();
      frame_->Open();
    }
    EXPECT_EQ(SelectedFacesShown(), (std::vector<std::string>{"rd_voicehighp", "rd_miclowp", "rd_sensHp",
                                                              "rd_parkALLp", "rd_volcut240p"}));
    EXPECT_EQ(Note(), "");
    Click(parts_->btn_setsave);
    const std::string written = ReadBytes(card_folder.path() / "setting" / "setup.new");
    // One unbroken block is searched for, which checks the values, their order and the zone
    // together. A zone of "+,9,0" here would mean the window's own default had replaced the
    // camera's.
    EXPECT_NE(written.find("VoiceRecord = 3\r\nVoiceGuide = 1\r\nShockSensitivity = 2\r\nParkingWatch = 0\r\n"
                           "VoltageCut = 4\r\n\r\n[GMT]\r\n-,5,0\r\n"),
              std::string::npos)
        << written;
  }
}

// What the card holds in place of its settings file is refused at once, and the window says so; a pipe there used to
// hold the settings button for good.
TEST_F(SettingsWindowTest, SettingsFileThatIsNotAFileShowsTheNoteWithoutWaiting) {
  struct Case {
    const char* name;
    std::string content;  // empty: a pipe
    const char* note;
  };
  // The notes separate three outcomes: nothing could be read, the text has no [Setting] section,
  // or the settings are there but the [GMT] section is missing.
  const Case cases[] = {
      {"a pipe", "", "setup.old unreadable: values not from the camera"},
      {"no settings section", "garbage\n", "No settings in setup.old: values not from the camera"},
      {"no zone", "[Setting]\nA = 1\nB = 1\nC = 1\nD = 1\nE = 1\n",
       "setup.old incomplete: some values not from the camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir card;
    fs::create_directories(card.path() / "setting");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // Without a check of the file type or a non-blocking open, the test would hang in Open().
    if (c.content.empty()) ASSERT_EQ(mkfifo((card.path() / "setting" / "setup.old").c_str(), 0600), 0);
    else card.Write("setting/setup.old", c.content);
    card_root_ = card.path().string();
    frame_->Open();
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_EQ(Note(), c.note);
    EXPECT_TRUE(parts_->txt_setting_note->IsShown());
    CloseWithCloseBox();
  }
}

// The clock fields left as they were filled in set the camera to the moment of saving; typed ones are written as
// typed.
TEST_F(SettingsWindowTest, ClockWrittenIsTheMomentOfSavingUnlessTyped) {
  frame_->Open();
  ChooseTempFolder();
  // Fills the fields with 09:05:07. The clock then moves on to 09:07:30 with no field touched, and
  // the save must write the later time.
  Click(parts_->cb_settimen);
  now_.tm_min = 7;
  now_.tm_sec = 30;
  Click(parts_->btn_setsave);
  EXPECT_NE(WrittenFile().find("Hour = 09\r\nMinute = 07\r\nSec = 30\r\n"), std::string::npos) << WrittenFile();

  // The folder picked before is still in use, so it is not chosen again. The fields are now filled
  // at 09:07:30.
  frame_->Open();
  Click(parts_->cb_settimen);
  parts_->txtctrlHour->ChangeValue("21");
  // One typed field is enough to stop the refresh for all of them: the hour is the typed 21, and
  // the minute stays at the 07 that was filled in, although the clock says 09 by now.
  now_.tm_min = 9;
  Click(parts_->btn_setsave);
  EXPECT_NE(WrittenFile().find("Hour = 21\r\nMinute = 07\r\nSec = 30\r\n"), std::string::npos) << WrittenFile();
}

TEST_F(SettingsWindowTest, SaveWritesTheWholeFileIntoThePickedFolderAndHides) {
  app_->Context().location.card_detected = true;  // a picked folder wins over the card
  app_->Context().location.card_root = "/nonexistent-card";
  frame_->Open();
  // A cancelled dialog must leave the location as it was, without marking a folder as chosen.
  picked_folder_.reset();
  Click(parts_->btn_selmem);  // cancelled
  EXPECT_FALSE(app_->Context().location.folder_chosen);
  ChooseTempFolder();
  EXPECT_TRUE(app_->Context().location.folder_chosen);
  EXPECT_EQ(app_->Context().location.chosen_folder, temp_.path().string());

  Click(parts_->rd_voicehighn);
  Click(parts_->rd_micoffn);
  Click(parts_->rd_sensHn);
  Click(parts_->rd_parkALLn);
  Click(parts_->rd_volcut237n);
  // Entry 49 has a quarter-hour offset and must come out as "+,5,45".
  ChooseTimeZone(parts_->comboGMT, 49);
  Click(parts_->cb_settimen);
  parts_->txtctrlYear->ChangeValue("20135");  // typed texts are written as they stand
  parts_->txtctrlMonth->ChangeValue("5");
  Click(parts_->btn_setsave);

  // The whole file is compared, comment lines and line ends included. Year and Month appear as
  // typed, without a length check or padding, while the untouched fields keep their padded values,
  // such as Day "01". The clock does not move in this test, so a refresh would not show here.
  EXPECT_EQ(WrittenFile(),
            "#MARLOX setting Information\r\n"
            "#Voice Record 0 : Off, 1 : Low, 2 : Mid, 3 : High\r\n"
            "#Voice Guide 0 : Off, 1 : Low, 2 : Mid, 3 : High\r\n"
            "#Shock Sensitivity 2 : High, 1 : Middle, 0 : Low\r\n"
            "#Parking Watch 0 : All Recording, 1 : Motion Detect\r\n"
            "#Voltage Cut 0 : 11.8v, 1 : 12.0v, 2 : 12.2v, 3 : 23.7v, 4 : 24.0v, 5 : 24.2v\r\n"
            "\r\n"
            "[Setting]\r\n"
            "VoiceRecord = 3\r\n"
            "VoiceGuide = 0\r\n"
            "ShockSensitivity = 2\r\n"
            "ParkingWatch = 0\r\n"
            "VoltageCut = 3\r\n"
            "\r\n"
            "[GMT]\r\n"
            "+,5,45\r\n"
            "\r\n"
            "[Time]\r\n"
            "Year = 20135\r\n"
            "Month = 5\r\n"
            "Day = 01\r\n"
            "Hour = 09\r\n"
            "Minute = 05\r\n"
            "Sec = 07\r\n");
  EXPECT_FALSE(frame_->IsShown());
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(frame_->GetRecord().clock_option);  // the clock block went out once
}

TEST_F(SettingsWindowTest, SaveWithNowhereToWriteShowsTheMessageAndStillHides) {
  struct Case {
    const char* name;
    bool folder_is_a_file;
  };
  for (const Case& c : {Case{"no folder picked, no card", false}, Case{"picked folder gone", true}}) {
    SCOPED_TRACE(c.name);
    // Cleared so that the count below covers this round alone.
    messages_.clear();
    if (c.folder_is_a_file) {
      // The picked path is a regular file, so no "setting" folder can be made beneath it and the
      // save has to fail.
      picked_folder_ = wxString(temp_.Write("not-a-folder", "x").string());
      Click(parts_->btn_selmem);
    }
    frame_->Open();
    Click(parts_->cb_settimen);
    Click(parts_->btn_setsave);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Please check the path.");  // English here; Korean with its catalog
    EXPECT_EQ(messages_[0].caption, "setting");
    EXPECT_FALSE(frame_->IsShown());
    EXPECT_TRUE(frame_->GetRecord().clock_option);  // nothing was written, so the clock still waits
    // The failed save left the option on; turning it off lets the next round begin from the same
    // state.
    Click(parts_->cb_settimep);
  }
}

TEST_F(SettingsWindowTest, ReleasingNearTheMainWindowsLeftEdgeSnapsItThere) {
  wxMainFrame* main = app_->main_window.frame;
  main->Move(600, 100);
  frame_->Open();
  const int width = frame_->GetSize().x;
  // The positions below are worked out from this width. With the main window at x = 600, the first
  // case starts at 187, its right edge at 592 and so 8 px short. It must land at 201, right edge
  // 606, which overlaps the main window by 6 px.
  ASSERT_EQ(width, 405);
  struct Case {
    const char* name;
    wxPoint start;
    wxEventType release;
    wxPoint expected;
  };
  // The second case starts 8 px too far right and is pulled back to the same 201. At 11 px the
  // window stays put, and so does one that is near enough sideways but starts at y = 839, too low
  // beside the main window. A snap changes x and keeps y.
  const Case cases[] = {
      {"8 px left of the edge", {600 - width - 8, 150}, wxEVT_LEFT_UP, {600 - width + 6, 150}},
      {"8 px over the edge, right button", {600 - width + 8, 300}, wxEVT_RIGHT_UP, {600 - width + 6, 300}},
      {"11 px left of the edge", {600 - width - 11, 150}, wxEVT_LEFT_UP, {600 - width - 11, 150}},
      {"below the main window", {600 - width - 8, 100 + 768 - 29}, wxEVT_LEFT_UP, {600 - width - 8, 100 + 768 - 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Move() puts the window where a drag would have left it; the release sent next is what
    // triggers the snap.
    frame_->Move(c.start);
    SendMouse(frame_, c.release, 50, 300);
    EXPECT_EQ(frame_->GetPosition(), c.expected);
    EXPECT_EQ(frame_->GetSize(), wxSize(405, 615));
  }
}

TEST_F(SettingsWindowTest, PressOnTheWindowKeepsTheToolWindowsOnTop) {
  frame_->Open();
  wxTopLevelWindow* map = app_->map_window.frame;
  // The flag is taken away first, so that finding it afterwards shows that the press on the
  // settings window put it back.
  map->SetWindowStyleFlag(map->GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
  ASSERT_FALSE(map->HasFlag(wxSTAY_ON_TOP));
  SendMouse(frame_, wxEVT_LEFT_DOWN, 50, 300, true);
  SendMouse(frame_, wxEVT_LEFT_UP, 50, 300);
  EXPECT_TRUE(map->HasFlag(wxSTAY_ON_TOP));
}

TEST_F(SettingsWindowTest, MaximizingHidesTheMainWindowUntilTheWindowHides) {
  // Reporting "not maximized" when nothing was maximized must leave the main window visible. The
  // handler is called directly, so the test does not depend on a window manager.
  frame_->OnMaximizeToggled(false);
  EXPECT_TRUE(app_->main_window.frame->IsShown());
  frame_->Open();
  frame_->OnMaximizeToggled(true);
  EXPECT_FALSE(app_->main_window.frame->IsShown());
  // Closed while maximized: the user is not left without a window.
  frame_->OnCloseBox();
  EXPECT_TRUE(app_->main_window.frame->IsShown());
}

}  // namespace
}  // namespace tarvix::test
