// The drive timeline in the main window, on a card of the maker's drives with real players: shown while a drive
// plays, a click on it lands in the recording that holds the moment (a gap: the next recording's start), and the
// playback panel tells the time in the drive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/drive_list_view.h"
#include "app/drive_timeline_view.h"
#include "app/playback_window_fixture.h"
#include "recording_kit/drive_card.h"
#include "skin/skin_list_ctrl.h"

namespace tarvix::test {
namespace {

class DriveTimelineWindow : public MainWindowPlayback {
 protected:
  // One drive of three recordings of 20 s, a 10 s gap before the last: 0-20, 20-40 and 50-70 s.
  void AddDriveCard() {
    const std::string card = AddCard("DRIVES");
    kit::DriveCardOptions options;
    options.recording_seconds = 20;
    kit::CardDrive drive;
    drive.recordings = 3;
    drive.gaps = {0, 10};
    options.drives = {drive};
    std::string error;
    ASSERT_TRUE(kit::MakeDriveCard(card, options, &error)) << error;
  }

  void PlayTheDrive() {
    Click(parts().btn_drives);
    wxSkinListCtrl& list = frame().DriveList().List();
    ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() == 1; }, 30000));
    const int pitch = list.GetRowHeight(0);
    DoubleClick(&list, wxPoint(40, pitch / 2));
    ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.drive != nullptr; }, 20000));
    ASSERT_TRUE(BothPlaying());
  }
};

TEST_F(DriveTimelineWindow, AClickLandsInTheRecordingThatHoldsTheMomentAndThePanelTellsTheDrivesTime) {
  AddDriveCard();
  Start();
  DriveTimeline& timeline = frame().DriveTimeline().Timeline();
  EXPECT_FALSE(timeline.IsShown()) << "no drive plays yet";
  PlayTheDrive();
  ASSERT_TRUE(PumpUntil([&] { return timeline.IsShown(); }));
  // As the recordings' lengths are read (each a frame or so short of its 20 s).
  ASSERT_NEAR(static_cast<double>(frame().ShownState().drive_duration_ms), 70000, 500);

  struct Case {
    std::int64_t click_ms;
    std::size_t part;
    std::int64_t lands_ms;  // in the drive
  } cases[] = {{60000, 2, 60000}, {45000, 2, 50000} /* in the gap */, {10000, 0, 10000}, {30000, 1, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click_ms);
    Click(&timeline, wxPoint(timeline.XOf(c.click_ms), timeline.GetClientSize().y / 2));
    // A column is a ninth of a second here; the players report their time every quarter of a second or so.
    ASSERT_TRUE(WaitForShownState(
        [&](const ViewerState& s) {
          return s.drive_part == c.part && s.front_state == kStatePlaying &&
                 std::llabs(s.drive_time_ms - c.lands_ms) < 1500;
        },
        20000))
        << frame().ShownState().drive_part << " " << frame().ShownState().drive_time_ms;
    EXPECT_EQ(frame().ShownState().current_path, frame().ShownState().drive->parts[c.part].path);
  }
  // The last place, 30 s into the drive and 10 s into its second recording: the panel tells the drive's time.
  ASSERT_TRUE(PumpUntil([&] {
    return parts().btxt_play_hour->GetLabel().StartsWith("00:3") &&
           parts().btxt_real_time->GetLabel().Contains("13:00:3");
  })) << parts().btxt_play_hour->GetLabel() << " " << parts().btxt_real_time->GetLabel();
  EXPECT_TRUE(parts().btxt_tot_hour->GetLabel() == "/01:10" || parts().btxt_tot_hour->GetLabel() == "/01:09")
      << parts().btxt_tot_hour->GetLabel();

  // Paused, a click into another recording shows it paused at the moment clicked.
  Click(parts().btn_pause);
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.front_state == kStatePaused; }));
  Click(&timeline, wxPoint(timeline.XOf(60000), timeline.GetClientSize().y / 2));
  ASSERT_TRUE(WaitForShownState(
      [&](const ViewerState& s) {
        return s.drive_part == 2 && s.placed && std::llabs(s.drive_time_ms - 60000) < 300;
      },
      20000))
      << frame().ShownState().drive_part << " " << frame().ShownState().drive_time_ms;
  EXPECT_EQ(player(0).GetState(), kStatePaused);
  EXPECT_EQ(player(1).GetState(), kStatePaused);
}

}  // namespace
}  // namespace tarvix::test
