/*
 * Reads the track of the drive playing on a worker thread and feeds the graphs and the map from
 * it. Render starts a read when the drive changes; the result comes back through OnTrackRead, and
 * Show then decides what each display gets. Until the track is ready, or when the user chose the
 * single recording, the speed graph shows the recording's telemetry. Clicks follow the same
 * decision: they seek in the drive only where the drive is what is shown.
 */
#include "app/drive_graphs_view.h"

#include <utility>

#include "app/gsensor_graph_view.h"
#include "app/main_frame.h"
#include "app/speed_graph_view.h"
#include "app/telemetry_view.h"
#include "app/then_on_window.h"
#include "playback/player.h"
#include "playback/viewer.h"
#include "skin/skin_manager.h"

namespace tarvix {

DriveGraphsView::DriveGraphsView(MainWindowParts& parts, Viewer& viewer, AppContext& context, TelemetryView& telemetry,
                                 ShowOnMap show_on_map)
    : parts_(parts), viewer_(viewer), context_(context), telemetry_(telemetry), show_on_map_(std::move(show_on_map)),
      speed_(new SpeedGraphView(parts.frame)) {
  // The skin places it, under the G-sensor graph.
  wxSkinManager::Get()->RegisterWindow("img_speed_graph", speed_);
  // When the drive does not take the click, the slot is a sample of the current recording.
  speed_->SetSeekHandler([this](std::int64_t slot) {
    if (!SeekInDriveToSlot(slot)) viewer_.SeekToSample(static_cast<int>(slot));
  });
}

// The thread must be joined before its std::thread member is destroyed, or the program would
// terminate.
DriveGraphsView::~DriveGraphsView() { StopReading(); }

bool DriveGraphsView::Execute(MainCommand command, int) {
  if (command != MainCommand::kGraphSpan) return false;
  span_drive_ = !span_drive_;
  Show(viewer_.State());
  return true;
}

void DriveGraphsView::Render(const ViewerState& state, const ViewerState&) {
  if (state.drive != tracked_) ReadTrackOf(state.drive);
  Show(state);
}

// The former reader is stopped and joined first, so one read runs at a time, each with its own
// cancel flag.
void DriveGraphsView::ReadTrackOf(const std::shared_ptr<const Drive>& drive) {
  StopReading();
  tracked_ = drive;
  track_ = DriveGraphTrack{};
  if (!drive) return;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  auto read = ThenOnWindow(*speed_, [this, drive](std::shared_ptr<DriveGraphTrack> track) {
    OnTrackRead(drive, std::move(*track));
  });
  reader_ = std::thread([drive, cancel = cancel_, read] {
    // The shared drive is const, so the reader works on its own copy.
    Drive copy = *drive;
    const std::vector<DriveSample> samples = ReadDriveTrack(copy, cancel.get());
    // A cancelled read hands over nothing, so a partly read track is not shown.
    if (*cancel) return;
    read(std::make_shared<DriveGraphTrack>(MakeDriveGraphTrack(samples)));
  });
}

void DriveGraphsView::StopReading() {
  if (cancel_) *cancel_ = true;
  if (reader_.joinable()) reader_.join();
}

void DriveGraphsView::OnTrackRead(std::shared_ptr<const Drive> drive, DriveGraphTrack track) {
  if (drive != tracked_) return;  // a track read for a drive left meanwhile
  track_ = std::move(track);
  Show(viewer_.State());
}

// The tracked drive alone is not enough, since its track stays empty until the reader has
// delivered.
bool DriveGraphsView::DriveTrackReady(const ViewerState& state) const {
  return state.drive && state.drive == tracked_ && track_.telemetry && !track_.drive_ms.empty();
}

void DriveGraphsView::Show(const ViewerState& state) {
  const bool drive_ready = DriveTrackReady(state);
  const bool over_drive = drive_ready && span_drive_;
  GSensorGraphView& graph = telemetry_.Graph();
  if (over_drive) {
    // The end of a recording is the end of the drive only in the last one: of 3 parts, that is
    // drive_part 2.
    const bool ended = state.front_state == kStateEnded && state.drive_part + 1 >= state.drive->parts.size();
    const std::int32_t slot = track_.SlotAt(state.drive_time_ms);
    telemetry_.LendGraph(true);
    graph.SetTrack(track_.telemetry);
    graph.SetMarker(slot, ended);
    speed_->SetTrack(track_.telemetry, context_.speed_unit);
    speed_->SetMarker(slot, ended);
  } else {
    // The G-sensor graph goes back to the telemetry part, which draws the recording at this same render.
    telemetry_.LendGraph(false);
    const bool loaded = state.telemetry_status == TelemetryStatus::kLoaded;
    speed_->SetTrack(loaded ? state.telemetry : nullptr, context_.speed_unit);
    speed_->SetMarker(state.marker_index, state.front_state == kStateEnded);
  }
  // The map shows the whole drive while one plays, once its track is read; else the recording's.
  std::shared_ptr<const TelemetryTrack> for_map = drive_ready ? track_.telemetry : state.telemetry;
  // The map is told only when the track is another object, not at each render.
  if (for_map != map_track_) {
    map_track_ = for_map;
    if (show_on_map_) show_on_map_(map_track_);
  }
}

// True also when the slot has no time in the drive: the click is used up without seeking.
bool DriveGraphsView::SeekInDriveToSlot(std::int64_t slot) {
  const ViewerState state = viewer_.State();
  if (!DriveTrackReady(state) || !span_drive_) return false;
  if (const std::optional<std::int64_t> at = track_.DriveTimeOfSlot(slot)) viewer_.SeekInDrive(*at);
  return true;
}

bool DriveGraphsView::SeekToGraphSample(std::int64_t slot) { return SeekInDriveToSlot(slot); }

// The map does not follow the FILE / DRIVE choice, so the test is which track it was given last.
bool DriveGraphsView::SeekToMapSample(int sample) {
  const ViewerState state = viewer_.State();
  if (!DriveTrackReady(state) || map_track_ != track_.telemetry) return false;
  if (const std::optional<std::int64_t> at = track_.DriveTimeOfSlot(sample)) viewer_.SeekInDrive(*at);
  return true;
}

void DriveGraphsView::SetRoomInLayout(bool room) { speed_->Show(room); }

}  // namespace tarvix
