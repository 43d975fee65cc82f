// The main window's window commands as a user meets them: snapshots and export to the desktop, the two panes'
// arrangement, the settings and format buttons and safe removal of the card, on real windows with real players.
// What a window manager takes part in (the enlarged pane, the map, settings and information windows) is tested
// on both desks in main_window_desk_test.cpp.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app/capture_frame.h"
#include "app/clip_export_dialog.h"
#include "app/demo_card.h"
#include "app/main_window_fixture.h"
#include "app/panes_part.h"
#include "app/saving_part.h"
#include "platform/desktop_folder.h"
#include "settings/set_frame.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_list_ctrl.h"
#include "support/gui_helpers.h"
#include "support/modal_dialogs.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoEvent = "Event_15_05_21_13_09_12.ts";
constexpr const char* kSnapshotBase = "Event_15_05_21_13_09_1";
const wxRect kLarge(3, 46, 640, 360);
const wxRect kSmall(646, 79, 315, 235);

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainWindowCommands : public MainWindowTest {
 protected:
  // The demo card's event recording playing in both panes.
  void StartPlayingEvent() {
    AddDemoCard();
    Start();
    Click(parts().btn_event);
    ASSERT_EQ(frame().GetCurrentName(), kDemoEvent);
    ASSERT_TRUE(BothPlaying());
  }
  fs::path ExportFolder() const { return Desktop() / "Zorozoda"; }
  // The recording's copy runs on a worker; its window goes when it ends.
  bool WaitForCopy() { return PumpUntil([&] { return frame().Saving().GetCopyDialog() == nullptr; }, 60000); }
  fs::path CaptureFolder() const { return Desktop() / "Zorozoda" / "Capture"; }
};

// Mean colour of a picture file.
wxColour MeanColour(const fs::path& path) {
  wxImage image(path.string(), wxBITMAP_TYPE_PNG);
  if (!image.IsOk()) return wxColour();
  image.Rescale(1, 1, wxIMAGE_QUALITY_BOX_AVERAGE);
  return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

TEST_F(MainWindowCommands, CaptureSavesBothPanesAsPicturesUnderTheNextFreeNumbers) {
  StartPlayingEvent();
  EXPECT_EQ(frame().Saving().GetExportFolder(), ExportFolder().string() + "/");
  EXPECT_EQ(frame().Saving().GetCaptureFolder(), CaptureFolder().string() + "/");
  ASSERT_TRUE(fs::is_directory(CaptureFolder()));
  // Both players have a picture to save (a slow machine may drop the first ones).
  const fs::path probe = desktop_.path() / "probe.png";
  ASSERT_TRUE(PumpUntil([&] { return player(0).TakeSnapshot(probe.string()); }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return player(1).TakeSnapshot(probe.string()); }, 30000));
  // A picture from an earlier run keeps its number.
  const fs::path earlier = CaptureFolder() / (std::string(kSnapshotBase) + "_0001.PNG");
  std::ofstream(earlier) << "earlier";

  Click(parts().btn_capture);
  const fs::path front = CaptureFolder() / (std::string(kSnapshotBase) + "_0002.PNG");
  const fs::path rear = CaptureFolder() / (std::string(kSnapshotBase) + "_0003.PNG");
  ASSERT_TRUE(fs::exists(front));
  ASSERT_TRUE(fs::exists(rear));
  EXPECT_EQ(ReadBytes(earlier), "earlier");
  for (const fs::path& picture : {front, rear}) {
    const wxImage image(picture.string(), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(image.GetSize(), wxSize(640, 360)) << picture << " has the video's own size";
  }
  const wxColour front_colour = MeanColour(front), rear_colour = MeanColour(rear);
  EXPECT_GT(front_colour.Red(), front_colour.Blue() + 50) << "the front camera is reddish";
  EXPECT_GT(rear_colour.Blue(), rear_colour.Red() + 50) << "the rear camera is bluish";
  EXPECT_TRUE(PumpUntil([&] { return player(0).GetState() == kStatePlaying; })) << "playback goes on";

  Click(parts().btn_capture);
  EXPECT_TRUE(fs::exists(CaptureFolder() / (std::string(kSnapshotBase) + "_0004.PNG")));
  EXPECT_TRUE(fs::exists(CaptureFolder() / (std::string(kSnapshotBase) + "_0005.PNG")));
}

// A full disk under the snapshot folder: a small memory file system mounted over it in a private mount namespace of
// the window's thread (the test runs in a process of its own). Skipped where the system does not let the test mount.
TEST_F(MainWindowCommands, CaptureOnAFullDiskSaysWhyAndLeavesNoPicture) {
  StartPlayingEvent();
  ASSERT_TRUE(PumpUntil([&] { return player(0).TakeSnapshot((desktop_.path() / "probe.png").string()); }, 30000));
  const std::string folder = CaptureFolder().string();
  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount: " << std::strerror(errno);
  {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  AnsweredDialogs boxes(wxID_OK);
  Click(parts().btn_capture);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(CaptureFolder())) left.push_back(entry.path().filename());
  ::umount2(folder.c_str(), MNT_DETACH);
  ASSERT_EQ(boxes.texts.size(), 1u) << "one message for the press";
  EXPECT_EQ(boxes.texts[0], wxString::FromUTF8(SnapshotNotSavedMessage(folder + "/", "the disk is full")));
  EXPECT_EQ(left, std::vector<std::string>{"filler"}) << "no empty, cut or temporary picture";
}

TEST_F(MainWindowCommands, ExportCopiesTheRecordingByteForByteAndReplacesAnOlderCopy) {
  StartPlayingEvent();
  const fs::path copy = ExportFolder() / kDemoEvent;
  std::ofstream(copy) << "an older, shorter copy";
  AnsweredDialogs boxes(wxID_OK);

  Click(parts().btn_filesave);
  ASSERT_TRUE(WaitForCopy());
  EXPECT_EQ(frame().Saving().GetLastCopyResult().outcome, ClipOutcome::kDone) << frame().Saving().GetLastCopyResult().message;
  const std::string original = ReadBytes(frame().GetCurrentPath().utf8_string());
  ASSERT_GT(original.size(), 100000u);
  EXPECT_TRUE(ReadBytes(copy) == original) << "the copy differs from the recording";
  EXPECT_TRUE(boxes.texts.empty()) << "a successful copy needs no message";
  // Nothing else is left in the folder (no temporary file).
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ExportFolder())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Capture", kDemoEvent}));
}

// A long copy (a large recording, a slow card) runs on a worker: the window goes on, the copy's window shows its
// share, and Cancel leaves nothing behind.
TEST_F(MainWindowCommands, ExportRunsBesideTheWindowWithProgressAndCancelLeavesNothing) {
  // The demo recording made large: what follows it is read and copied, and played as nothing.
  const fs::path large = desktop_.path() / "large" / kDemoEvent;
  fs::create_directories(large.parent_path());
  fs::copy_file(SharedDemoCard() / "Event" / kDemoEvent, large);
  fs::resize_file(large, std::uintmax_t{2} << 30);
  Start(large.string());
  ASSERT_TRUE(BothPlaying());
  std::ofstream(ExportFolder() / kDemoEvent) << "an older copy";

  ASSERT_TRUE(frame().Saving().ExportCurrentRecording());
  ClipExportDialog* dialog = frame().Saving().GetCopyDialog();
  ASSERT_NE(dialog, nullptr) << "the copy has a window of its own while it runs";
  EXPECT_EQ(dialog->GetFileName(), kDemoEvent);
  EXPECT_EQ(ReadBytes(ExportFolder() / kDemoEvent), "an older copy") << "the call came back before the copy ended";
  // The window goes on meanwhile: the players' time reaches it.
  const float shown_at = frame().ShownState().position;
  EXPECT_TRUE(PumpUntil([&] { return frame().ShownState().position != shown_at; }, 20000));
  ASSERT_TRUE(PumpUntil([&] { return dialog->GetPercent() > 0; }, 30000));
  EXPECT_TRUE(dialog->GetStatusText().StartsWith(wxString::Format("%d%%", dialog->GetPercent())))
      << dialog->GetStatusText();

  Click(dialog->GetButton());
  ASSERT_TRUE(WaitForCopy());
  EXPECT_EQ(frame().Saving().GetLastCopyResult().outcome, ClipOutcome::kCancelled);
  EXPECT_EQ(ReadBytes(ExportFolder() / kDemoEvent), "an older copy");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ExportFolder())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Capture", kDemoEvent})) << "no part of the copy is left";
}

TEST_F(MainWindowCommands, SavesGoBelowTheHomeFolderWhenTheDesktopCannotTakeThem) {
  StartPlayingEvent();
  // The desktop folder was removed while the program ran: exports and snapshots go below the home folder.
  fs::remove_all(Desktop());
  AnsweredDialogs boxes(wxID_OK);
  EXPECT_TRUE(frame().Saving().ExportCurrentRecording());
  ASSERT_TRUE(WaitForCopy());
  EXPECT_TRUE(fs::exists(Home() / "Zorozoda" / kDemoEvent));
  // Both players have a picture to save: a busy machine shows the rear one later.
  for (int channel : {0, 1})
    ASSERT_TRUE(PumpUntil([&] { return player(channel).TakeSnapshot((Home() / "probe.png").string()); }, 30000));
  EXPECT_EQ(frame().Saving().CaptureSnapshots().size(), 2u);
  EXPECT_TRUE(fs::exists(Home() / "Zorozoda" / "Capture" / (std::string(kSnapshotBase) + "_0001.PNG")));
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

TEST_F(MainWindowCommands, SavesThatCannotBeWrittenAnywhereAreReportedOnceAndLeaveNothing) {
  StartPlayingEvent();
  // Neither the desktop nor the home folder can take a "Zorozoda" folder: a file of that name is in the way.
  for (const fs::path& base : {Desktop(), Home()}) {
    fs::remove_all(base / "Zorozoda");
    std::ofstream(base / "Zorozoda") << "in the way";
  }
  AnsweredDialogs boxes(wxID_OK);
  EXPECT_FALSE(frame().Saving().ExportCurrentRecording());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_TRUE(boxes.texts[0].Contains(kDemoEvent)) << boxes.texts[0];
  EXPECT_TRUE(boxes.texts[0].Contains(wxString::FromUTF8((Desktop() / "Zorozoda").string()))) << boxes.texts[0];

  EXPECT_TRUE(frame().Saving().CaptureSnapshots().empty());
  ASSERT_EQ(boxes.texts.size(), 2u) << "one message for the press";
  EXPECT_TRUE(boxes.texts[1].StartsWith("The snapshot could not be saved to ")) << boxes.texts[1];
  for (const fs::path& base : {Desktop(), Home()}) {
    EXPECT_TRUE(fs::is_regular_file(base / "Zorozoda")) << "what was in the way is left as it was";
    // Hidden folders of the toolkit and the media library may appear in a fresh home; nothing of ours may.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(base)) {
      const std::string name = entry.path().filename();
      if (name[0] != '.' || name.rfind(".tarvix-", 0) == 0) left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>{"Zorozoda"}) << base;
  }
}

TEST_F(MainWindowCommands, WithNothingOpenTheCommandsHarmNothing) {
  Start();
  AnsweredDialogs boxes(wxID_OK);
  for (wxWindow* button : std::initializer_list<wxWindow*>{parts().btn_capture, parts().btn_filesave})
    Click(button);
  DoubleClick(&frame(), wxPoint(300, 200));
  EXPECT_FALSE(frame().Panes().IsPaneEnlarged()) << "nothing plays: a double click changes nothing";
  EXPECT_TRUE(parts().btn_capture->IsShown());
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_TRUE(fs::is_empty(CaptureFolder()));
  EXPECT_EQ(std::distance(fs::directory_iterator(ExportFolder()), fs::directory_iterator()), 1);
}

TEST_F(MainWindowCommands, ChangeViewSwapsThePanesAndShowsBothEvenWithNothingOpen) {
  Start();
  MainWindowParts& p = parts();
  Click(p.btn_changeview);
  EXPECT_TRUE(frame().Panes().IsViewSwapped());
  EXPECT_EQ(p.videoplayer0->GetRect(), kSmall);
  EXPECT_EQ(p.videoplayer1->GetRect(), kLarge);
  EXPECT_TRUE(p.videoplayer0->IsShown());
  EXPECT_TRUE(p.videoplayer1->IsShown());
  Click(p.btn_changeview);
  EXPECT_FALSE(frame().Panes().IsViewSwapped());
  EXPECT_EQ(p.videoplayer0->GetRect(), kLarge);
  EXPECT_EQ(p.videoplayer1->GetRect(), kSmall);
  EXPECT_TRUE(p.videoplayer0->IsShown());
  EXPECT_TRUE(p.videoplayer1->IsShown());
}

// A recording opened from a card without a card reader (the demo start): the settings window shows the camera's own
// values from that card and saves beside them.
TEST_F(MainWindowCommands, SettingsOfTheCardBeingPlayedWithoutACardReader) {
  const fs::path card = fs::path(cards_.temp().path()) / "demo-card";
  CopyDemoCard(card);
  Start((card / "Event" / kDemoEvent).string());
  Click(parts().btn_setting);
  ASSERT_TRUE(PumpUntil([&] { return app_->settings_window.frame->IsShown(); }));
  // The demo card's setup.old: VoiceRecord 3, VoiceGuide 1, ShockSensitivity 2, ParkingWatch 0, VoltageCut 4.
  SettingsWindowParts& settings = app_->settings_window;
  for (wxWindow* selected : std::initializer_list<wxWindow*>{settings.rd_voicehighp, settings.rd_miclowp,
                                                             settings.rd_sensHp, settings.rd_parkALLp,
                                                             settings.rd_volcut240p})
    EXPECT_TRUE(selected->IsShown()) << selected->GetName();
  AnsweredDialogs boxes(wxID_OK);
  wxCommandEvent save(wxEVT_BUTTON, settings.btn_setsave->GetId());
  save.SetEventObject(settings.btn_setsave);
  settings.btn_setsave->GetEventHandler()->ProcessEvent(save);
  ASSERT_TRUE(PumpUntil([&] { return !app_->settings_window.frame->IsShown(); })) << "saving hides the window";
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  EXPECT_NE(ReadBytes(card / "setting" / "setup.new").find("VoiceRecord = 3"), std::string::npos);
}

TEST_F(MainWindowCommands, FormatHandsTheCardToTheDiskUtilityOrSaysThatNoneIsInstalled) {
  AddCard("CARD");
  Start();
  // A stand-in for the disk utility that records its arguments.
  const fs::path bin = desktop_.path() / "bin";
  const fs::path log = desktop_.path() / "arguments";
  fs::create_directories(bin);
  std::ofstream(bin / "gnome-disks") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << log.string() << ".part'\nmv '"
                                     << log.string() << ".part' '" << log.string() << "'\n";
  fs::permissions(bin / "gnome-disks", fs::perms::owner_all);
  AnsweredDialogs boxes(wxID_OK);

  app_->Context().format_tool = {"gnome-disks", bin.string()};
  Click(parts().btn_format);
  EXPECT_TRUE(PumpUntil([&] { return fs::exists(log); })) << "the disk utility was not started";
  EXPECT_EQ(ReadBytes(log), "--format-device\n--block-device\n/dev/sdb1\n");
  EXPECT_TRUE(boxes.texts.empty());

  app_->Context().format_tool = {"gnome-disks", (desktop_.path() / "empty").string()};
  Click(parts().btn_format);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_TRUE(boxes.texts[0].Contains("No format tool is installed")) << boxes.texts[0];
}

// Safe removal from the main window: the card's recording stops, the disk tool unmounts and powers off the card,
// the list follows the mount table, and the outcome is told once; the information window has the same command.
TEST_F(MainWindowCommands, RemovingTheCardStopsItsRecordingAndTheDiskToolTakesItOut) {
  const std::string card = AddDemoCard("CARD");
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  // A stand-in for udisks' tool: it records its arguments and, asked to unmount, takes the card out of the mount
  // table as the real one does.
  const fs::path bin = desktop_.path() / "bin";
  const fs::path log = desktop_.path() / "removal";
  fs::create_directories(bin);
  std::ofstream(bin / "udisksctl") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n"
                                   << "[ \"$1\" = unmount ] && sed -i '\\#" << card << "#d' '"
                                   << cards_.system().mountinfo << "'\nexit 0\n";
  fs::permissions(bin / "udisksctl", fs::perms::owner_all);
  app_->Context().removal_tool = {"udisksctl", bin.string()};
  AnsweredDialogs boxes(wxID_OK);

  Click(parts().btn_remove_card);
  ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 20000));
  EXPECT_EQ(boxes.texts[0], "The memory card can now be removed safely.");
  EXPECT_EQ(ReadBytes(log), "unmount\n-b\n/dev/sdb1\npower-off\n-b\n/dev/sdb\n");
  EXPECT_NE(player(0).GetState(), kStatePlaying);
  EXPECT_TRUE(PumpUntil([&] { return parts().img_list_listctrl->GetRowCount() == 0; })) << "the card's list went";
  EXPECT_FALSE(parts().videoplayer0->IsShown());

  // From the information window, with no card left.
  parts().info->Show();
  wxCommandEvent press(wxEVT_BUTTON, parts().btn_info_remove_card->GetId());
  press.SetEventObject(parts().btn_info_remove_card);
  parts().btn_info_remove_card->GetEventHandler()->ProcessEvent(press);
  ASSERT_TRUE(PumpUntil([&] { return boxes.texts.size() == 2; }, 20000));
  EXPECT_EQ(boxes.texts[1], "There is no memory card to remove.");
}

}  // namespace
}  // namespace tarvix::test
