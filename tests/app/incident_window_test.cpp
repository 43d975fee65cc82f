// The card's incidents in the main window, on a card of the maker's drives with known incidents: found in the
// background once the list is shown, marked on the seek bar and the G-sensor graph with their tips, reached with
// N and Shift+N across the recordings of a drive, listed newest first, played from the list, and cut as a clip.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <cmath>
#include <filesystem>

#include "app/card_part.h"
#include "app/gsensor_graph_view.h"
#include "app/incident_list_window.h"
#include "app/incident_view.h"
#include "skin/skin_button.h"
#include "app/main_window_fixture.h"
#include "app/seek_bar.h"
#include "app/drive_graphs_view.h"
#include "app/drive_timeline_view.h"
#include "app/speed_graph_view.h"
#include "clip/clip_request.h"
#include "clip/clip_test_kit.h"
#include "incident/incident_texts.h"
#include "map/map_frame.h"
#include "playback/viewer.h"
#include "platform/browser_pane.h"
#include "support/page_script.h"
#include "recording_kit/drive_card.h"
#include "support/gui_helpers.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

// The moments the tests go to, in seconds of the first drive (the maker's truth holds the same).
constexpr double kBrakeS = 30, kJoltS = 60, kCameraEventS = 100;

class IncidentCard : public MainWindowTest {
 protected:
  // Three drives ten minutes apart: the first of three recordings with a brake, a jolt right at its first join and
  // a camera event in its second recording; the second calm (a gentle stop, a GPS gap, the camera tilted); the
  // third parked, with a camera event after its end that belongs to no drive.
  void SetUp() override {
    root_ = AddCard("DRIVES");
    kit::DriveCardOptions options;
    kit::CardDrive first;
    first.recordings = 3;
    first.scenario.events = {{kit::ScenarioEventKind::kHardBrake, kBrakeS}, {kit::ScenarioEventKind::kJolt, kJoltS}};
    first.camera_events = {kCameraEventS};
    kit::CardDrive calm;
    calm.recordings = 2;
    calm.scenario.tilted_mounting = true;
    calm.scenario.events = {{kit::ScenarioEventKind::kGentleStop, 20}, {kit::ScenarioEventKind::kGpsGap, 70, 10}};
    kit::CardDrive parked;
    parked.recordings = 1;
    parked.scenario.parked = true;
    parked.camera_events = {150};
    options.drives = {first, calm, parked};
    std::string error;
    ASSERT_TRUE(kit::MakeDriveCard(root_, options, &error)) << error;
    ASSERT_TRUE(kit::ReadDriveCardTruth(root_, &truth_));
  }

  bool AllFound() {
    return PumpUntil([&] { return Incidents().Found() && Incidents().Found()->complete; }, 60000);
  }

  IncidentView& Incidents() { return frame().Incidents(); }
  const CardIncidents& Found() { return *Incidents().Found(); }
  const Drive& FirstDrive() { return *Found().drives.at(0); }
  std::string CardPath(const std::string& relative) { return (fs::path(root_) / relative).string(); }

  // Waits until the window shows the first drive playing from `drive_s`: a report a little before it (the players
  // land on a key frame) or up to 2 s after (playing on while a loaded machine shows the state late), still closer
  // than the 3 s lead a wrong landing would be off by.
  bool ShowsFirstDriveAt(double drive_s) {
    return WaitForShownState(
        [&](const ViewerState& s) {
          const double off_s = s.drive_time_ms / 1000.0 - drive_s;
          return s.drive && s.drive->parts.front().path == FirstDrive().parts.front().path &&
                 s.front_state == kStatePlaying && off_s > -1.0 && off_s < 2.0;
        },
        30000);
  }

  std::string root_;
  kit::DriveCardTruth truth_;
};

// The program started on that card, its list shown, its incidents found.
class IncidentWindow : public IncidentCard {
 protected:
  void SetUp() override {
    IncidentCard::SetUp();
    if (HasFatalFailure()) return;
    Start();
    // The list first; the incidents follow in the background.
    frame().Execute(MainCommand::kAllFiles);
    ASSERT_TRUE(AllFound());
  }
};

TEST_F(IncidentWindow, FindsTheCardsIncidentsAndMarksThemOnTheSeekBarAndTheGraphWithTheirTips) {
  // Each of the maker's incidents within a second, each camera event, and nothing on the calm or parked drives.
  std::size_t camera_events = 0;
  for (const CardIncident& found : Found().incidents) {
    if (found.incident.kind == IncidentKind::kCameraEvent) {
      ++camera_events;
      continue;
    }
    EXPECT_EQ(found.drive, std::optional<std::size_t>(0)) << IncidentTipText(found.incident);
    bool in_truth = false;
    for (const auto& truth : truth_.incidents)
      in_truth |= truth.kind == IncidentKindText(found.incident.kind) &&
                  std::abs(*found.incident.drive_ms / 1000.0 - truth.drive_seconds) <= 1.0;
    EXPECT_TRUE(in_truth) << IncidentTipText(found.incident);
  }
  EXPECT_EQ(Found().incidents.size() - camera_events, truth_.incidents.size());
  EXPECT_EQ(camera_events, truth_.events.size());

  // The first recording shows the brake halfway along; the jolt at the join belongs to the second.
  const std::string first = FirstDrive().parts[0].path;
  frame().OpenRecording(wxString::FromUTF8(first), wxString::FromUTF8(fs::path(first).filename().string()));
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_path == first && s.duration_ms > 0; },
                                20000));
  auto* seek_bar = dynamic_cast<SeekBar*>(parts().sln_main_loading);
  ASSERT_NE(seek_bar, nullptr);
  ASSERT_EQ(seek_bar->GetIncidentMarks().Get().size(), 1u);
  const IncidentMark brake = seek_bar->GetIncidentMarks().Get()[0];
  EXPECT_EQ(brake.kind, IncidentKind::kHardBraking);
  EXPECT_NEAR(brake.share, kBrakeS / 60, 1.0 / 60);
  ASSERT_EQ(frame().Graph().GetIncidentMarks().Get().size(), 1u);
  EXPECT_EQ(frame().Graph().GetIncidentMarks().Get()[0].share, brake.share);

  // The pointer over the marker gives its tip: kind, time and severity, and the keys.
  const int x = static_cast<int>(std::lround(brake.share * seek_bar->GetClientSize().x));
  wxUIActionSimulator mouse;
  mouse.MouseMove(seek_bar->ClientToScreen(wxPoint(std::min(x, seek_bar->GetClientSize().x - 1), 2)));
  ASSERT_TRUE(PumpUntil([&] { return seek_bar->GetToolTipText().StartsWith("hard braking, 2015-05-21 13:00:"); }, 20000));
  EXPECT_TRUE(seek_bar->GetToolTipText().Contains(" g\nN / Shift+N: next / previous incident"))
      << seek_bar->GetToolTipText();
  // The map is told the same incident at its place, with the same tip.
  ASSERT_NE(app_->map_window.frame, nullptr);
  EXPECT_NE(app_->map_window.frame->GetIncidentsText().find(",0,\"hard braking, 2015-05-21 13:00:"), std::string::npos)
      << app_->map_window.frame->GetIncidentsText();
  // And the map's page draws it: the braking symbol with that tip.
  Click(parts().btn_map_on);
  ASSERT_TRUE(PumpUntil([&] { return app_->map_window.frame->IsShownOnScreen(); }, 20000));
  const std::string drawn =
      "incidents ? incidents.getLayers().map(function (m) { var e = m.getElement(); var kind = e && e.className.match(/incident-[0-9]/);"
      " return (kind ? kind[0] : '') + '|' + m.getTooltip().getContent(); }).join(';') : 'none'";
  std::string page;
  EXPECT_TRUE(PumpUntil(
      [&] {
        page = EvaluateInPage(app_->map_window.webbrowser->GetWebView(), drawn, 2000);
        return page.find("incident-0|hard braking, 2015-05-21 13:00:") != std::string::npos;
      },
      30000))
      << page;
  EXPECT_EQ(page.find(';'), std::string::npos) << page;  // that one only

  // The second recording: the jolt at its very start and the camera event 40 s in.
  const std::string second = FirstDrive().parts[1].path;
  frame().OpenRecording(wxString::FromUTF8(second), wxString::FromUTF8(fs::path(second).filename().string()));
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_path == second && s.duration_ms > 0; },
                                20000));
  const std::vector<IncidentMark>& marks = seek_bar->GetIncidentMarks().Get();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].kind, IncidentKind::kCameraEvent);  // newest first
  EXPECT_NEAR(marks[0].share, (kCameraEventS - 60) / 60, 1.0 / 60);
  EXPECT_EQ(marks[1].kind, IncidentKind::kImpact);
  EXPECT_NEAR(marks[1].share, 0, 1.0 / 60);
}

TEST_F(IncidentWindow, NAndShiftNGoFromIncidentToIncidentAFewSecondsBeforeEachAcrossTheRecordings) {
  const std::string first = FirstDrive().parts[0].path;
  frame().OpenRecording(wxString::FromUTF8(first), wxString::FromUTF8(fs::path(first).filename().string()));
  ASSERT_TRUE(BothPlaying());
  Type('N');
  ASSERT_TRUE(ShowsFirstDriveAt(kBrakeS - 3)) << frame().ShownState().drive_time_ms;
  // The drive plays: the map, which shows its whole route, is told all of its incidents.
  const std::string& on_map = app_->map_window.frame->GetIncidentsText();
  for (const char* kind : {"\"hard braking, ", "\"impact, ", "\"camera event, "})
    EXPECT_NE(on_map.find(kind), std::string::npos) << kind << " in " << on_map;
  // The drive's strip marks all three at their share of the drive's time.
  const std::vector<IncidentMark>& strip = frame().DriveTimeline().Timeline().GetIncidentMarks().Get();
  ASSERT_EQ(strip.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const double at = (i == 0 ? kCameraEventS : i == 1 ? kJoltS : kBrakeS) * 1000 / FirstDrive().DurationMs();
    EXPECT_NEAR(strip[i].share, at, 1000.0 / FirstDrive().DurationMs()) << i;
  }
  EXPECT_EQ(strip[2].kind, IncidentKind::kHardBraking);
  // Once the drive's track is read the graphs span the whole drive, and so do their marks.
  SpeedGraphView& speed = frame().DriveGraphs().SpeedGraph();
  ASSERT_TRUE(PumpUntil([&] { return speed.GetIncidentMarks().Get().size() == 3; }, 30000))
      << speed.GetIncidentMarks().Get().size();
  const double drive_s = FirstDrive().DurationMs() / 1000.0;
  const double at_s[] = {kCameraEventS, kJoltS, kBrakeS};  // newest first
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(speed.GetIncidentMarks().Get()[i].share, at_s[i] / drive_s, 1.0 / drive_s) << i;
    EXPECT_EQ(frame().Graph().GetIncidentMarks().Get()[i].share, speed.GetIncidentMarks().Get()[i].share) << i;
  }
  Type('N');
  ASSERT_TRUE(ShowsFirstDriveAt(kJoltS - 3)) << frame().ShownState().drive_time_ms;
  EXPECT_EQ(frame().ShownState().current_path, first);  // 3 s before the join lies in the first recording
  Type('N');
  ASSERT_TRUE(ShowsFirstDriveAt(kCameraEventS - 3)) << frame().ShownState().drive_time_ms;
  EXPECT_EQ(frame().ShownState().current_path, FirstDrive().parts[1].path);
  // The calm drives have none: the next is the camera event in no drive, played on its own.
  std::string loose;
  for (const auto& event : truth_.events)
    if (event.drive < 0) loose = CardPath(event.path);
  ASSERT_FALSE(loose.empty());
  Type('N');
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_path == loose && !s.drive; }, 30000));
  // Back again, into the first drive's second recording.
  Type('N', wxMOD_SHIFT);
  ASSERT_TRUE(ShowsFirstDriveAt(kCameraEventS - 3)) << frame().ShownState().drive_time_ms;
  Type('N', wxMOD_SHIFT);
  ASSERT_TRUE(ShowsFirstDriveAt(kJoltS - 3)) << frame().ShownState().drive_time_ms;
}

TEST_F(IncidentWindow, TheListShowsEveryIncidentNewestFirstAndPlaysOrCutsTheOneChosen) {
  Type('L');
  IncidentListWindow* list_window = Incidents().ListWindow();
  ASSERT_NE(list_window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return list_window->IsShownOnScreen(); }, 20000));
  wxListCtrl& list = list_window->List();
  ASSERT_EQ(static_cast<std::size_t>(list.GetItemCount()), Found().incidents.size());
  // Newest first: the times (YYYY-MM-DD hh:mm:ss.s) fall row by row; the newest is the camera event in no drive.
  for (long row = 1; row < list.GetItemCount(); ++row)
    EXPECT_GT(list.GetItemText(row - 1, 0), list.GetItemText(row, 0)) << row;
  EXPECT_EQ(list.GetItemText(0, 1), "camera event");
  long jolt = -1;
  long brake = -1;
  for (long row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetItemText(row, 1) == "impact") jolt = row;
    if (list.GetItemText(row, 1) == "hard braking") brake = row;
  }
  ASSERT_GE(jolt, 0);
  ASSERT_GE(brake, 0);
  EXPECT_TRUE(list.GetItemText(jolt, 2).EndsWith(" g"));
  EXPECT_FALSE(list.GetItemText(jolt, 3).empty());  // its place

  // A double click on the jolt plays from 3 s before it: in the first recording, across the join from the jolt's.
  wxRect rect;
  ASSERT_TRUE(list.GetItemRect(jolt, rect));
  list_window->Raise();
  DoubleClick(&list, rect.GetPosition() + wxPoint(20, rect.height / 2));
  ASSERT_TRUE(ShowsFirstDriveAt(kJoltS - 3)) << frame().ShownState().drive_time_ms;
  EXPECT_EQ(frame().ShownState().current_path, FirstDrive().parts[0].path);

  // Export clip: 10 s before to 10 s after the incident, within its recording for the brake, across the join for
  // the jolt (named after the first recording it takes).
  const std::string first_name = fs::path(FirstDrive().parts[0].path).filename().string();
  for (const long row : {brake, jolt}) {
    list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump();
    ASSERT_TRUE(list_window->ExportButton().IsEnabled());
    Click(&list_window->ExportButton());
    ASSERT_TRUE(PumpUntil([&] { return Incidents().ClipDialog() != nullptr; }, 20000));
    ASSERT_TRUE(PumpUntil([&] { return Incidents().ClipDialog() == nullptr; }, 120000));
    const ClipResult& result = frame().GetLastClipResult();
    ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
    ASSERT_FALSE(result.files.empty());
    const std::int64_t at_ms = *Found().incidents[static_cast<std::size_t>(row)].incident.drive_ms;
    EXPECT_EQ(fs::path(result.files[0]).filename().string(),
              ClipFileName(first_name, at_ms - kIncidentClipBeforeMs, at_ms + kIncidentClipAfterMs));
    double seconds = 0;
    for (const ProbedStream& stream : Probe(result.files[0], false))
      if (stream.type == "video") seconds = stream.duration;
    EXPECT_NEAR(seconds, (kIncidentClipBeforeMs + kIncidentClipAfterMs) / 1000.0, 0.25) << list.GetItemText(row, 1);
  }
}

// A recording of the card opened from the command line, with no list shown, starts the search too.
TEST_F(IncidentCard, ARecordingOpenedFromTheCommandLineHasItsIncidentsMarked) {
  std::string first;
  for (const auto& path : truth_.drives.at(0).paths) first = first.empty() ? CardPath(path) : first;
  Start(first);
  ASSERT_TRUE(AllFound());
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_path == first && s.duration_ms > 0; },
                                20000));
  auto* seek_bar = dynamic_cast<SeekBar*>(parts().sln_main_loading);
  ASSERT_NE(seek_bar, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return seek_bar->GetIncidentMarks().Get().size() == 1; }, 20000));
  EXPECT_EQ(seek_bar->GetIncidentMarks().Get()[0].kind, IncidentKind::kHardBraking);
}

// A card taken out takes its incidents along (markers, keys and list); put in again, they are found again.
TEST_F(IncidentWindow, TheIncidentsGoWithTheCardAndComeBackWithIt) {
  Type('L');
  IncidentListWindow* list_window = Incidents().ListWindow();
  ASSERT_NE(list_window, nullptr);
  ASSERT_GT(list_window->List().GetItemCount(), 0);
  cards_.Unmount(root_);
  frame().Card().NotifyMountsChanged();
  // Stopping the players of the card that went takes a while on a loaded machine.
  ASSERT_TRUE(PumpUntil([&] { return Incidents().Found() == nullptr; }, 60000));
  EXPECT_EQ(list_window->List().GetItemCount(), 0);
  EXPECT_TRUE(list_window->GetStatusText().StartsWith("No card"));
  Type('N');  // nothing to go to: the key plays no drive (it would at once)
  EXPECT_FALSE(frame().GetViewer().State().drive);

  cards_.MountAgain(root_);
  frame().Card().NotifyMountsChanged();
  ASSERT_TRUE(PumpUntil([&] { return frame().GetViewer().Recordings().CardRoot() == root_; }, 60000));
  frame().Execute(MainCommand::kAllFiles);
  ASSERT_TRUE(PumpUntil([&] { return Incidents().Found() && Incidents().Found()->complete; }, 60000));
  EXPECT_EQ(static_cast<std::size_t>(list_window->List().GetItemCount()), Found().incidents.size());
}

}  // namespace
}  // namespace tarvix::test
