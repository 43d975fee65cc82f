#include "app/incident_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/clip_export_dialog.h"
#include "app/drive_graphs_view.h"
#include "app/drive_timeline_view.h"
#include "app/gsensor_graph_view.h"
#include "app/incident_list_window.h"
#include "app/main_window_keys.h"
#include "app/seek_bar.h"
#include "app/speed_graph_view.h"
#include "app/then_on_window.h"
#include "clip/clip_span.h"
#include "evidence/clock_zone.h"
#include "incident/incident_steps.h"
#include "incident/incident_texts.h"
#include "language/text_catalog.h"
#include "library/recording_time.h"
#include "platform/desktop_folder.h"
#include "platform/ts_timestamps.h"
#include "playback/player.h"
#include "playback/viewer.h"
#include "settings/user_settings.h"

namespace tarvix {
namespace {

// Two groupings of one card give equal drives as separate objects: a drive is known by its first recording.
bool SameDrive(const Drive* a, const Drive* b) {
  return a && b && !a->parts.empty() && !b->parts.empty() && a->parts.front().path == b->parts.front().path;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Where an incident shows: its own recording, and for one of a drive (a camera event's own file is not one of the
// drive's recordings) the drive's recording that holds its moment too.
struct Shown {
  std::string path;
  std::int64_t ms;
};
std::vector<Shown> PlacesOf(const CardIncidents& card, const CardIncident& found) {
  std::vector<Shown> places{{found.incident.recording, found.incident.recording_ms}};
  if (found.drive && *found.drive < card.drives.size() && found.incident.drive_ms) {
    const Drive& drive = *card.drives[*found.drive];
    if (const std::optional<DrivePlace> place = PlaceInDrive(drive, *found.incident.drive_ms)) {
      if (drive.parts[place->part].path != found.incident.recording)
        places.push_back({drive.parts[place->part].path, place->time_ms});
    }
  }
  return places;
}

std::string MarkTip(const Incident& incident) {
  return IncidentTipText(incident) + "\n" +
         FillText(Tr("%s / %s: next / previous incident"),
                  {KeysOf(MainCommand::kNextIncident), KeysOf(MainCommand::kPreviousIncident)});
}

}  // namespace

IncidentView::IncidentView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph,
                           DriveGraphsView& drive_graphs, DriveTimeline& timeline, wxWindow& owner, Hooks hooks)
    : parts_(parts),
      viewer_(viewer),
      graph_(graph),
      drive_graphs_(drive_graphs),
      timeline_(timeline),
      owner_(owner),
      hooks_(std::move(hooks)) {}

IncidentView::~IncidentView() {
  // The scan's thread may be telling the window; it stops before the window's members go.
  scan_.Cancel();
  // A clip still running is cancelled, and its window goes while this part exists.
  delete clip_dialog_;
}

bool IncidentView::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kNextIncident: GoToNeighbour(+1); return true;
    case MainCommand::kPreviousIncident: GoToNeighbour(-1); return true;
    case MainCommand::kIncidentList: ShowList(); return true;
    default: return false;
  }
}

void IncidentView::Render(const ViewerState& state, const ViewerState& previous) {
  // The first list the card gives, or the first recording of it opened (from the command line, dropped), starts the
  // search, once per card: what the user asked for is on the screen by then.
  const std::string& card = viewer_.Recordings().CardRoot();
  const bool shown = state.list_revision != previous.list_revision || state.opens != previous.opens;
  if (shown && !card.empty() && card != card_scanned_) StartFinding(card);
  // The card went: so do its incidents; put in again, it is searched again.
  if (card.empty() && !card_scanned_.empty()) ForgetCard(state);
  if (state.current_path != previous.current_path || state.duration_ms != previous.duration_ms ||
      state.opens != previous.opens || state.drive != previous.drive ||
      graphs_track_ != drive_graphs_.DriveTrack().telemetry.get() || graphs_over_drive_ != GraphsSpanDrive(state))
    ShowMarks(state);
}

void IncidentView::StartFinding(const std::string& card_root) {
  card_scanned_ = card_root;
  found_ = nullptr;
  if (list_window_) list_window_->ShowIncidents(nullptr);
  UserSettings settings;
  settings.Load();  // unreadable settings keep the default thresholds
  const std::uint64_t scan = ++scans_started_;
  scan_.Start(card_root, ReadIncidentThresholds(settings),
              ThenOnWindow(owner_, [this, scan](std::shared_ptr<const CardIncidents> found) {
                TakeFound(scan, std::move(found));
              }));
}

void IncidentView::ForgetCard(const ViewerState& state) {
  scan_.Cancel();
  ++scans_started_;  // a result already on its way is dropped
  card_scanned_.clear();
  found_ = nullptr;
  if (list_window_) list_window_->ShowIncidents(nullptr, false);
  ShowMarks(state);
}

void IncidentView::TakeFound(std::uint64_t scan, std::shared_ptr<const CardIncidents> found) {
  if (scan != scans_started_) return;  // a later card's scan replaced it
  found_ = std::move(found);
  if (list_window_) list_window_->ShowIncidents(found_);
  ShowMarks(viewer_.State());
}

void IncidentView::ShowMarks(const ViewerState& state) {
  std::vector<IncidentMark> marks;
  std::vector<const Incident*> on_map;
  const bool has_length = !state.current_path.empty() && state.duration_ms > 0;
  static const std::vector<CardIncident> kNone;
  for (const CardIncident& found : found_ ? found_->incidents : kNone) {
    for (const Shown& place : PlacesOf(*found_, found)) {
      if (place.path != state.current_path) continue;
      if (has_length) {
        const double share = static_cast<double>(place.ms) / state.duration_ms;
        marks.push_back({std::clamp(share, 0.0, 1.0), found.incident.kind, MarkTip(found.incident)});
      }
      if (!state.drive) on_map.push_back(&found.incident);
    }
    // While a drive plays the map shows its whole route, and so all of its incidents.
    if (state.drive && found.drive && *found.drive < found_->drives.size() &&
        SameDrive(found_->drives[*found.drive].get(), state.drive.get()))
      on_map.push_back(&found.incident);
  }
  if (auto* seek_bar = dynamic_cast<SeekBar*>(parts_.sln_main_loading)) seek_bar->SetIncidentMarks(marks);
  // The drive's strip: all of the drive's incidents, at their share of its time.
  std::vector<IncidentMark> along_drive;
  const std::int64_t drive_length_ms = state.drive ? state.drive->DurationMs() : 0;
  for (const CardIncident& found : found_ && drive_length_ms > 0 ? found_->incidents : kNone) {
    if (found.incident.drive_ms && found.drive && *found.drive < found_->drives.size() &&
        SameDrive(found_->drives[*found.drive].get(), state.drive.get()))
      along_drive.push_back({std::clamp(static_cast<double>(*found.incident.drive_ms) / drive_length_ms, 0.0, 1.0),
                             found.incident.kind, MarkTip(found.incident)});
  }
  timeline_.SetIncidentMarks(along_drive);
  // The graphs span the recording, as the seek bar does, or the whole drive.
  graphs_track_ = drive_graphs_.DriveTrack().telemetry.get();
  graphs_over_drive_ = GraphsSpanDrive(state);
  if (graphs_over_drive_) {
    const DriveGraphTrack& track = drive_graphs_.DriveTrack();
    const double slots = static_cast<double>(track.drive_ms.size());
    marks.clear();
    for (const CardIncident& found : found_ ? found_->incidents : kNone) {
      if (found.incident.drive_ms && found.drive && *found.drive < found_->drives.size() &&
          SameDrive(found_->drives[*found.drive].get(), state.drive.get()))
        marks.push_back({std::clamp(track.SlotAt(*found.incident.drive_ms) / slots, 0.0, 1.0), found.incident.kind,
                         MarkTip(found.incident)});
    }
  }
  graph_.SetIncidentMarks(marks);
  drive_graphs_.SpeedGraph().SetIncidentMarks(marks);
  const std::string map_text = IncidentMapText(on_map);
  if (map_text != map_text_ && hooks_.show_on_map) hooks_.show_on_map(map_text);
  map_text_ = map_text;
}

bool IncidentView::GraphsSpanDrive(const ViewerState& state) const {
  const DriveGraphTrack& track = drive_graphs_.DriveTrack();
  return drive_graphs_.SpansDrive() && state.drive && drive_graphs_.TrackedDrive() == state.drive && track.telemetry &&
         !track.drive_ms.empty();
}

std::optional<std::int64_t> IncidentView::NowClockMs(const ViewerState& state) const {
  if (state.drive) return ClockSeconds(state.drive->start) * 1000 + state.drive_time_ms;
  const std::optional<RecordingClock> start = RecordingStartOf(state.current_path);
  if (!start) return std::nullopt;
  // Playing, the player's own time is finer than the last position shown.
  const bool playing = state.front_state == kStatePlaying && !state.placed && state.time_ms >= 0;
  return ClockSeconds(*start) * 1000 + (playing ? state.time_ms : ElapsedMs(state));
}

void IncidentView::GoToNeighbour(int direction) {
  if (!found_) return;
  const ViewerState state = viewer_.Now();
  // Nothing playing: the first step goes to the oldest incident, or back to the newest.
  const std::int64_t now = NowClockMs(state).value_or(direction > 0 ? INT64_MIN / 2 : INT64_MAX / 2);
  if (const std::optional<std::size_t> index = IncidentToGoTo(found_->incidents, now, direction)) GoTo(*index);
}

void IncidentView::GoTo(std::size_t index) {
  if (!found_ || index >= found_->incidents.size()) return;
  const IncidentStart start = StartBefore(*found_, found_->incidents[index]);
  const ViewerState state = viewer_.Now();
  if (start.drive) {
    if (SameDrive(state.drive.get(), start.drive.get())) viewer_.SeekInDrive(start.drive_ms);
    else viewer_.PlayDrive(start.drive, start.drive_ms);
    return;
  }
  // A camera event in no drive: its own recording, from its start.
  viewer_.OpenRecording(start.path, FileNameOf(start.path));
}

void IncidentView::ExportClipOf(std::size_t index) {
  if (!found_ || index >= found_->incidents.size()) return;
  const CardIncident& found = found_->incidents[index];
  ClipRequest request;
  if (found.drive && *found.drive < found_->drives.size() && found.incident.drive_ms) {
    // Across the drive's recordings where the span crosses a join.
    const std::int64_t at = *found.incident.drive_ms;
    const std::string problem = SetDriveSpan(request, *found_->drives[*found.drive],
                                             std::max<std::int64_t>(0, at - kIncidentClipBeforeMs),
                                             at + kIncidentClipAfterMs);
    if (!problem.empty()) {
      wxMessageBox(wxString::FromUTF8(problem), _("clip"), wxOK | wxICON_INFORMATION, ListOrOwner());
      return;
    }
  } else {
    // A camera event in no drive: its own recording, as far as it goes.
    const std::int64_t at = found.incident.recording_ms;
    request.input_path = found.incident.recording;
    request.recording_name = FileNameOf(request.input_path);
    request.from_ms = std::max<std::int64_t>(0, at - kIncidentClipBeforeMs);
    const std::optional<std::int64_t> length = RecordingLengthMs(request.input_path);
    request.to_ms = length && at + kIncidentClipAfterMs < *length ? at + kIncidentClipAfterMs : kClipToEnd;
  }
  ExportClip(std::move(request));
}

wxWindow* IncidentView::ListOrOwner() const {
  return list_window_ && list_window_->IsShown() ? static_cast<wxWindow*>(list_window_) : &owner_;
}

void IncidentView::ExportClip(ClipRequest request) {
  if (clip_dialog_) {
    clip_dialog_->Raise();
    return;
  }
  const SaveFolder folder = MakeExportFolder();
  if (folder.creation_failed) {
    wxMessageBox(wxString::Format(_("The clip could not be saved: the folder %s could not be made."),
                                  wxString::FromUTF8(folder.path)),
                 _("save"), wxOK | wxICON_ERROR, ListOrOwner());
    return;
  }
  request.speed_unit = hooks_.speed_unit ? hooks_.speed_unit() : SpeedUnit::kKmh;
  request.output_folder = folder.path;
  UserSettings settings;
  settings.Load();
  request.zone = ClockZoneOfRecording(request.input_path, &settings);
  // The list window stays while the main window lives, so the progress window can be its child.
  clip_dialog_ = new ClipExportDialog(list_window_ ? static_cast<wxWindow*>(list_window_) : &owner_, request,
                                      [this](const ClipResult& result) {
                                        clip_dialog_ = nullptr;
                                        if (hooks_.clip_finished) hooks_.clip_finished(result);
                                      });
}

void IncidentView::ShowList() {
  if (!list_window_) {
    list_window_ = new IncidentListWindow(&owner_, {[this](std::size_t row) { GoTo(row); },
                                                    [this](std::size_t row) { ExportClipOf(row); }});
    list_window_->ShowIncidents(found_, !card_scanned_.empty());
  }
  list_window_->Show();
  list_window_->Raise();
}

}  // namespace tarvix
