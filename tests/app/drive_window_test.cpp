// The card's drives in the main window, on a card of the maker's drives with real players: the drive list with
// its figures filled in as they are measured, a double click playing a drive, the graphs over the whole drive or
// the recording as the user chooses, and clicks on the speed graph and on the map's route landing in the
// recording that holds the moment.
#include <gtest/gtest.h>
#include <wx/webview.h>

#include <cstdio>
#include <filesystem>

#include "app/drive_graphs_view.h"
#include "app/drive_list_view.h"
#include "app/gsensor_graph_view.h"
#include "app/playback_window_fixture.h"
#include "app/speed_graph_view.h"
#include "drive/drive_texts.h"
#include "map/map_frame.h"
#include "map/map_settings.h"
#include "platform/browser_pane.h"
#include "recording_kit/drive_card.h"
#include "settings/user_settings.h"
#include "skin/skin_list_ctrl.h"
#include "support/page_script.h"
#include "skin/screen_pixels.h"
#include "support/x11_windows.h"
#include "telemetry/gsensor_graph.h"
#include "map/tile_server_stand_in.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

class DriveWindow : public MainWindowPlayback {
 protected:
  // Two drives: three recordings of 20 s with a 10 s gap before the last, then one recording 10 minutes later.
  std::string AddDriveCard() {
    const std::string card = AddCard("DRIVES");
    kit::DriveCardOptions options;
    options.recording_seconds = 20;
    kit::CardDrive first;
    first.recordings = 3;
    first.gaps = {0, 10};
    kit::CardDrive second;
    second.recordings = 1;
    options.drives = {first, second};
    std::string error;
    EXPECT_TRUE(kit::MakeDriveCard(card, options, &error)) << error;
    EXPECT_TRUE(kit::ReadDriveCardTruth(card, &truth_));
    return card;
  }

  DriveListView& DriveList() { return frame().DriveList(); }
  DriveGraphsView& Graphs() { return frame().DriveGraphs(); }
  bool AllMeasured() {
    const auto& contents = DriveList().Shown();
    if (!contents.grouped || contents.drives.size() != truth_.drives.size()) return false;
    for (const auto& entry : contents.drives)
      if (!entry.figures) return false;
    return true;
  }
  // Double-clicks the drive's row and waits until its first recording plays in both players.
  void PlayDriveOfRow(int row) {
    wxSkinListCtrl& list = DriveList().List();
    const int pitch = list.GetRowHeight(0);
    DoubleClick(&list, wxPoint(40, pitch * row + pitch / 2));
    ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.drive != nullptr; }, 20000));
    ASSERT_TRUE(BothPlaying());
  }
  // Waits until the drive's whole track is read and shown in the graphs.
  void WaitForDriveTrack() {
    ASSERT_TRUE(PumpUntil([&] {
      return Graphs().TrackedDrive() == frame().ShownState().drive && !Graphs().DriveTrack().drive_ms.empty();
    }, 20000));
    Pump();
  }
  // The slot of the drive's track at the middle of recording `part`.
  std::int64_t SlotInPart(std::size_t part) {
    const Drive& drive = *frame().ShownState().drive;
    return Graphs().DriveTrack().SlotAt(drive.parts[part].offset_ms + drive.parts[part].length_ms / 2);
  }

  kit::DriveCardTruth truth_;
};

TEST_F(DriveWindow, TheDriveListShowsEachDriveWithItsFiguresAndADoubleClickPlaysIt) {
  AddDriveCard();
  Start();
  Click(parts().btn_allfile);
  const std::size_t all_rows = static_cast<std::size_t>(parts().img_list_listctrl->GetRowCount());
  ASSERT_GT(all_rows, 0u);
  Click(parts().btn_drives);
  ASSERT_TRUE(DriveList().IsShown());
  EXPECT_TRUE(DriveList().List().IsShown());
  EXPECT_FALSE(parts().img_list_listctrl->IsShown());
  // Rows at once, the distance and top speed as the background measuring finds them.
  ASSERT_TRUE(PumpUntil([&] { return AllMeasured(); }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return DriveList().List().GetRowCount() == static_cast<int>(truth_.drives.size()); }));
  const auto& contents = DriveList().Shown();
  for (std::size_t d = 0; d < truth_.drives.size(); ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(DriveStartText(*contents.drives[d].drive), truth_.drives[d].start.substr(0, 16));
    ASSERT_EQ(contents.drives[d].drive->parts.size(), truth_.drives[d].paths.size());
    EXPECT_NEAR(contents.drives[d].figures->distance_km, truth_.drives[d].distance_km,
                0.02 * truth_.drives[d].distance_km + 0.01);
    EXPECT_NEAR(*contents.drives[d].figures->top_kmh, truth_.drives[d].top_kmh, 0.1);
  }
  // The list's own picture is what the user reads: it shows the first drive's texts.
  EXPECT_GE(DriveList().List().FindRow(0, wxString::FromUTF8(" " + DriveStartText(*contents.drives[0].drive))), 0);
  EXPECT_EQ(DriveList().List().FindRow(2, wxString::FromUTF8(" " + DriveDistanceText(contents.drives[0].figures,
                                                                                       SpeedUnit::kKmh))),
            0);

  PlayDriveOfRow(0);
  const ViewerState state = frame().ShownState();
  ASSERT_EQ(state.drive->parts.size(), 3u);
  EXPECT_EQ(state.drive_part, 0u);
  EXPECT_EQ(state.current_path, state.drive->parts[0].path);
  EXPECT_EQ(fs::relative(state.current_path, frame().CardDrives().Get()->card_root).string(), truth_.drives[0].paths[0]);
  EXPECT_EQ(DriveList().List().GetSelection(), 0);

  // The other lists are as they were.
  Click(parts().btn_allfile);
  EXPECT_FALSE(DriveList().IsShown());
  EXPECT_FALSE(DriveList().List().IsShown());
  EXPECT_TRUE(parts().img_list_listctrl->IsShown());
  ASSERT_TRUE(PumpUntil([&] { return static_cast<std::size_t>(parts().img_list_listctrl->GetRowCount()) == all_rows; }));
}

TEST_F(DriveWindow, TheGraphsSpanTheDriveOrTheRecordingAndASpeedGraphClickSeeksIntoTheRecordingThatHoldsIt) {
  AddDriveCard();
  Start();
  Click(parts().btn_drives);
  ASSERT_TRUE(PumpUntil([&] { return DriveList().List().GetRowCount() > 0; }, 20000));
  PlayDriveOfRow(0);
  WaitForDriveTrack();
  const std::shared_ptr<const TelemetryTrack> drive_track = Graphs().DriveTrack().telemetry;
  // Over the drive: both graphs draw the drive's track, the speed graph in the unit shown.
  EXPECT_TRUE(Graphs().SpansDrive());
  EXPECT_EQ(Graphs().SpeedGraph().GetTrack(), drive_track);
  EXPECT_TRUE(Graphs().SpeedGraph().HasLine());
  EXPECT_TRUE(Graphs().SpeedGraph().IsShownOnScreen());
  ASSERT_TRUE(PumpUntil([&] { return frame().Graph().HasWholeGraph(); }));

  // A click on the speed graph in the middle of the last recording (after the gap) goes there.
  Click(parts().btn_pause);
  const std::int64_t slot = SlotInPart(2);
  const int x = GraphX(slot, static_cast<std::int64_t>(drive_track->gps.size()));
  Click(&Graphs().SpeedGraph(), wxPoint(x, Graphs().SpeedGraph().GetClientSize().y / 2));
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.drive_part == 2; }, 20000));
  const ViewerState state = frame().ShownState();
  EXPECT_EQ(state.current_path, state.drive->parts[2].path);
  const std::int64_t wanted = *Graphs().DriveTrack().DriveTimeOfSlot(slot);
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return std::llabs(s.drive_time_ms - wanted) < 2500; },
                                20000))
      << frame().ShownState().drive_time_ms << " against " << wanted;
  // The G-sensor graph's marker and the speed graph's stand at the same place.
  ASSERT_TRUE(PumpUntil([&] { return frame().Graph().GetMarkerX() == Graphs().SpeedGraph().GetMarkerX(); }));

  // FILE / DRIVE: the graphs over the recording playing, then over the drive again.
  Click(parts().btn_graph_span);
  EXPECT_FALSE(Graphs().SpansDrive());
  ASSERT_TRUE(PumpUntil([&] {
    const ViewerState s = frame().ShownState();
    return s.telemetry_status == TelemetryStatus::kLoaded && Graphs().SpeedGraph().GetTrack() == s.telemetry;
  }, 20000));
  EXPECT_NE(Graphs().SpeedGraph().GetTrack(), drive_track);
  Click(parts().btn_graph_span);
  EXPECT_EQ(Graphs().SpeedGraph().GetTrack(), drive_track);
}

TEST_F(DriveWindow, AClickOnTheDrivesRouteOnTheMapSeeksIntoTheRecordingThatHoldsIt) {
  TileServerStandIn tiles(TileServerStandIn::OneColourTile(200, 160, 220));
  UserSettings settings((desktop_.path() / "config" / "tarvix" / "settings").string());
  settings.Set(kMapTilesSetting, tiles.TileAddress());
  ASSERT_TRUE(settings.Save());
  AddDriveCard();
  Start();
  Click(parts().btn_drives);
  ASSERT_TRUE(PumpUntil([&] { return DriveList().List().GetRowCount() > 0; }, 20000));
  PlayDriveOfRow(0);
  WaitForDriveTrack();
  Click(parts().btn_pause);
  wxMapFrame* map = app_->map_window.frame;
  // The route is the whole drive's, not the recording's.
  ASSERT_TRUE(PumpUntil([&] { return map->GetTrack() == Graphs().DriveTrack().telemetry; }, 20000));

  Click(parts().btn_map_on);
  ASSERT_TRUE(PumpUntil([&] { return map->IsShownOnScreen(); }));
  map->SetDocked(false);
  map->Move(40, 40);
  wxWebView* view = app_->map_window.webbrowser->GetWebView();
  const auto evaluate = [&](const std::string& script) { return EvaluateInPage(view, script); };
  ASSERT_TRUE(PumpUntil([&] {
    return evaluate("String(trackPoints.length > 0) + (map._animatingZoom || driveToFit ? ' moving' : ' at rest')") ==
           "true at rest";
  }, 20000));
  PumpUntil([] { return false; }, 500);
  // The route's point nearest to the middle of the last recording.
  const std::int64_t slot = SlotInPart(2);
  const std::string point = evaluate(
      "var best = 0; for (var i = 0; i < trackPoints.length; i++) if (Math.abs(trackPoints[i][2] - " +
      std::to_string(slot) + ") < Math.abs(trackPoints[best][2] - " + std::to_string(slot) +
      ")) best = i; var c = map.latLngToContainerPoint([trackPoints[best][0], trackPoints[best][1]]); "
      "Math.round(c.x) + ',' + Math.round(c.y) + ',' + trackPoints[best][2]");
  int x = -1, y = -1, clicked_slot = -1;
  ASSERT_EQ(std::sscanf(point.c_str(), "%d,%d,%d", &x, &y, &clicked_slot), 3) << point;
  ASSERT_TRUE(x > 0 && y > 0 && x < view->GetClientSize().x && y < view->GetClientSize().y) << point;
  map->Raise();
  ASSERT_TRUE(PumpUntil([&] {
    return IsStackedAbove(X11WindowOfWidget(map->GetHandle()), X11WindowOfWidget(frame().GetHandle()));
  }));
  MovePointerTo(*view, wxPoint(x, y));
  ClickButton(1);
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.drive_part == 2; }, 20000));
  EXPECT_EQ(frame().ShownState().current_path, frame().ShownState().drive->parts[2].path);
  const std::int64_t wanted = *Graphs().DriveTrack().DriveTimeOfSlot(clicked_slot);
  EXPECT_TRUE(WaitForShownState([&](const ViewerState& s) { return std::llabs(s.drive_time_ms - wanted) < 2500; },
                                20000))
      << frame().ShownState().drive_time_ms << " against " << wanted;
}

}  // namespace
}  // namespace tarvix::test
