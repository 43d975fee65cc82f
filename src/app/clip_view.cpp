/*
 * Keeps the clip's start and end marks in step with what the viewer plays, and turns them into
 * clip or evidence exports. While drive_ is set the marks are times in that drive, otherwise times
 * in the current recording. Render switches between the two scales and resets the marks, Execute
 * moves them, and both then call ShowMarks to hand them to the seek bar and the graph. Export
 * turns the marks into a request through SetSpan and opens the progress window, directly for a
 * package or through ChoosePicture for a clip. The callback given to that window clears dialog_,
 * which lets the next export start.
 */
#include "app/clip_view.h"

#include <cmath>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <atomic>

#include "app/card_zone_dialog.h"
#include "app/clip_export_dialog.h"
#include "app/clip_options_dialog.h"
#include "app/file_list_view.h"
#include "app/drive_graphs_view.h"
#include "app/gsensor_graph_view.h"
#include "app/saving_part.h"
#include "app/zoom_view.h"
#include "clip/clip_span.h"
#include "evidence/clock_zone.h"
#include "evidence/evidence_package.h"
#include "library/export_copy.h"
#include "settings/user_settings.h"
#include "app/seek_bar.h"
#include "drive/drive.h"
#include "playback/player.h"
#include "playback/viewer.h"

namespace tarvix {

ClipView::ClipView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph, const ZoomView& zoom,
                   wxWindow& owner, const AppContext& context)
    : parts_(parts), viewer_(viewer), graph_(graph), zoom_(zoom), owner_(owner), context_(context) {}

ClipView::~ClipView() {
  // The options' window asks for this part's request, and an export running reports to it: both go with it (the
  // export is cancelled).
  delete options_.get();
  // dialog_ is null unless an export window stands, since the finished callback in Export clears
  // it; deleting null does nothing.
  delete dialog_;
}

// The order of the cases matters: the ended state is answered from the length before any time the
// player reports is looked at, and a placed position wins over the reported time. With position
// 0.25 in a recording of 60000 ms, the placed case gives 15000.
std::optional<std::int64_t> ClipView::PlayingTime() const {
  const ViewerState now = viewer_.Now();
  if (now.current_path.empty()) return std::nullopt;
  const int state = now.front_state;
  if (state != kStatePlaying && state != kStatePaused && state != kStateEnded) return std::nullopt;
  // At the end the player may no longer tell its time: the end of the recording it is.
  if (state == kStateEnded) return now.length_ms;
  // Paused at a place of the viewer's, the player reports the key frame it was sought to: the place is the picture.
  if (now.placed && now.length_ms > 0) return std::llround(now.position * static_cast<double>(now.length_ms));
  // A negative time counts as no time, so a mark command then changes nothing.
  if (now.time_ms < 0) return std::nullopt;
  return now.time_ms;
}

// True means the command belongs to this part, also when nothing was playing and no mark was set;
// false leaves it to others.
bool ClipView::Execute(MainCommand command, int) {
  if (command == MainCommand::kExportClip || command == MainCommand::kExportEvidence) {
    Export(command == MainCommand::kExportEvidence);
    return true;
  }
  if (command != MainCommand::kMarkIn && command != MainCommand::kMarkOut) return false;
  std::optional<std::int64_t> time = PlayingTime();
  if (!time) return true;
  if (drive_) {
    // The playing time counts from the start of one recording, while the marks of a drive count
    // from the start of the drive. A part index outside the drive leaves the marks as they are.
    const std::size_t part = viewer_.State().drive_part;
    if (part >= drive_->parts.size()) return true;
    time = DriveTimeOf(*drive_, DrivePlace{part, *time});
  }
  if (command == MainCommand::kMarkIn) marks_.SetStart(*time);
  else marks_.SetEnd(*time);
  ShowMarks();
  return true;
}

void ClipView::Render(const ViewerState& state, const ViewerState& previous) {
  if (state.drive) {
    // Recording after recording of one drive, the marks stay.
    if (state.drive != drive_) {
      // The old marks are times on another scale, so they are reset to the new drive's length
      // before they are shown.
      drive_ = state.drive;
      marks_.Reset(drive_->DurationMs());
      part_ = state.drive_part;
      ShowMarks();
    } else if (state.drive_part != part_ || state.current_path != previous.current_path ||
               GraphShowsDrive() != graph_showed_drive_) {
      // The marks themselves do not change here, only where they are drawn: their shares are
      // measured from the recording shown. The graph can also go over to the drive, or back, while
      // the same recording plays on, which is why that is compared as well.
      part_ = state.drive_part;
      ShowMarks();
    }
    return;
  }
  // Leaving a drive, a new open of the same path and a change of path each start with fresh marks.
  if (drive_ || state.opens != previous.opens || state.current_path != previous.current_path) {
    drive_.reset();
    marks_.Reset(state.duration_ms);
    ShowMarks();
  } else if (state.duration_ms != previous.duration_ms) {
    // The same recording with another duration: only the length is passed on, with no reset.
    marks_.SetLength(state.duration_ms);
    ShowMarks();
  }
}

// For a recording at offset 60000 with a length of 60000, a mark at 90000 gives 0.5. Marks exactly
// on either end still count as inside, and a length of zero gives nothing, which also keeps the
// division valid.
std::optional<double> ClipView::ShareInPartShown(const std::optional<std::int64_t>& mark) const {
  if (!mark || !drive_ || part_ >= drive_->parts.size()) return std::nullopt;
  const DrivePart& part = drive_->parts[part_];
  if (part.length_ms <= 0 || *mark < part.offset_ms || *mark > part.EndMs()) return std::nullopt;
  return static_cast<double>(*mark - part.offset_ms) / part.length_ms;
}

// SpansDrive tells only the user's choice, so the graphs must also be tracking the very drive the
// marks are in and have its slots read.
bool ClipView::GraphShowsDrive() const {
  if (!drive_ || !drive_graphs_ || !drive_graphs_->SpansDrive() || drive_graphs_->TrackedDrive() != drive_)
    return false;
  return !drive_graphs_->DriveTrack().drive_ms.empty();
}

std::optional<double> ClipView::ShareOnDriveGraph(const std::optional<std::int64_t>& mark) const {
  if (!mark || !GraphShowsDrive()) return std::nullopt;
  // The graph draws the drive's slots side by side: a mark stands at its slot.
  const DriveGraphTrack& track = drive_graphs_->DriveTrack();
  // Slot 30 of 120 gives 0.25. GraphShowsDrive has already ruled out an empty track, so the
  // divisor is not zero.
  const std::int32_t slot = track.SlotAt(*mark);
  if (slot < 0) return std::nullopt;
  return static_cast<double>(slot) / static_cast<double>(track.drive_ms.size());
}

// The seek bar gets shares of the recording shown, while the graph gets shares of the whole drive
// when it draws one. Which of the two the graph got is kept in graph_showed_drive_, so that Render
// can tell when the marks must be drawn again.
void ClipView::ShowMarks() {
  const std::optional<double> start = drive_ ? ShareInPartShown(marks_.Start()) : marks_.StartShare();
  const std::optional<double> end = drive_ ? ShareInPartShown(marks_.End()) : marks_.EndShare();
  if (auto* seek_bar = dynamic_cast<SeekBar*>(parts_.sln_main_loading)) seek_bar->SetMarks(start, end);
  graph_showed_drive_ = GraphShowsDrive();
  if (graph_showed_drive_)
    graph_.SetClipMarks(ShareOnDriveGraph(marks_.Start()), ShareOnDriveGraph(marks_.End()));
  else
    graph_.SetClipMarks(start, end);
}

// The drive's span is used only while the viewer still plays the drive the marks belong to.
// Otherwise the span lies in the current recording, and the list of following recordings is
// emptied so that none is left from earlier use of the request.
std::string ClipView::SetSpan(ClipRequest& request) const {
  const ViewerState state = viewer_.State();
  if (drive_ && state.drive == drive_) {
    const MarkedSpan span = DriveSpanOfMarks(marks_, *drive_, state.drive_part);
    return SetDriveSpan(request, *drive_, span.from_ms, span.to_ms);
  }
  const MarkedSpan span = marks_.Span();
  request.input_path = state.current_path;
  request.recording_name = state.current_name;
  request.from_ms = span.from_ms;
  request.to_ms = span.to_ms;
  request.following.clear();
  return {};
}

// A factor of 1 or less, or a picture whose size is not known, gives no crop.
std::optional<ClipCrop> ClipView::FrontZoomedPart() const {
  const CameraZoom& zoom = zoom_.Zoom();
  int width = 0, height = 0;
  if (zoom.Of(0).Factor() <= 1 || !zoom.PictureSize(0, &width, &height)) return std::nullopt;
  const PictureRect shown = zoom.ShownRegion(0);
  return EvenCropWithin(ClipCrop{shown.width, shown.height, shown.x, shown.y}, width, height);
}

// A second call while the window is open only raises it; the new request and its `go` are dropped.
void ClipView::ChoosePicture(wxWindow* parent, ClipRequest request, std::function<void(const ClipRequest&)> go) {
  if (options_) {
    options_->Raise();
    return;
  }
  const std::optional<ClipCrop> part = FrontZoomedPart();
  const AdjustmentSteps& front = zoom_.Adjustments(0);
  const AdjustmentSteps& rear = zoom_.Adjustments(1);
  if (!part && front.IsNeutral() && rear.IsNeutral()) {
    go(request);
    return;
  }
  // A text left empty stands for a choice that does not apply.
  wxString part_text, adjusted_text;
  if (part) {
    int width = 0, height = 0;
    zoom_.Zoom().PictureSize(0, &width, &height);
    part_text = wxString::Format(_("Front camera: only the zoomed part (%s of %dx%d)"),
                                 wxString::FromUTF8(ClipCropText(*part)), width, height);
  }
  if (!front.IsNeutral() || !rear.IsNeutral()) {
    wxString said;
    if (!front.IsNeutral()) said += wxString::Format(_("front: %s"), wxString::FromUTF8(front.Text()));
    if (!rear.IsNeutral())
      said += (said.empty() ? "" : "; ") + wxString::Format(_("rear: %s"), wxString::FromUTF8(rear.Text()));
    adjusted_text = wxString::Format(_("Picture adjustments as shown (%s)"), said);
  }
  // The values are copied now, so the clip gets the picture as it was when the window opened, even
  // if the zoom or the adjustments change while it asks.
  const PictureAdjustments front_values = front.Values(), rear_values = rear.Values();
  options_ = new ClipOptionsDialog(
      parent, part_text, adjusted_text,
      [request, part, front_values, rear_values, go = std::move(go)](const ClipPictureChoice& choice) mutable {
        if (choice.zoomed_part) request.front_crop = part;
        if (choice.adjustments) {
          request.front_adjustments = front_values;
          request.rear_adjustments = rear_values;
        }
        go(request);
      });
}

// The result is kept even when no saving part has been set to show it.
void ClipView::ShowResult(const ClipResult& result, const wxString& what) {
  last_result_ = result;
  if (saving_) saving_->ShowExportNote(result, what);
}

// UseSaving must have been called before. The checks run before the export folder is made, so a
// refused export makes none.
void ClipView::Export(bool evidence) {
  if (dialog_) {
    dialog_->Raise();
    return;
  }
  const ViewerState state = viewer_.Now();
  if (state.current_path.empty() || state.file_type != FileType::Ts) return;
  if (Marks().Empty()) {
    wxMessageBox(_("The clip's start and end marks stand at the same place. Set the end (O) after the start (I)."),
                 _("clip"), wxOK | wxICON_INFORMATION, &owner_);
    return;
  }
  const SaveFolder folder = saving_->MakeExportFolder();
  if (folder.creation_failed) {
    wxMessageBox(wxString::Format(_("The clip could not be saved: the folder %s could not be made."),
                                  FromFileName(folder.path)),
                 _("save"), wxOK | wxICON_ERROR, &owner_);
    return;
  }
  ClipRequest request;
  if (const std::string problem = SetSpan(request); !problem.empty()) {
    wxMessageBox(wxString::FromUTF8(problem), _("clip"), wxOK | wxICON_INFORMATION, &owner_);
    return;
  }
  request.speed_unit = context_.speed_unit;
  request.output_folder = folder.path;
  UserSettings settings;
  settings.Load();
  request.zone = ClockZoneOfRecording(state.current_path, &settings);
  // Shared by both kinds of export. dialog_ is cleared first, because Export only raises the
  // window while it is set.
  const auto finished = [this, evidence](const ClipResult& result) {
    dialog_ = nullptr;
    ShowResult(result, evidence ? _("Evidence package saved") : _("Clip saved"));
  };
  if (!evidence) {
    ChoosePicture(&owner_, request, [this, finished](const ClipRequest& chosen) {
      dialog_ = new ClipExportDialog(&owner_, chosen, finished);
    });
    return;
  }
  // A package is where true times matter most: the zone is asked for when the card does not tell it.
  const std::optional<ClockZone> zone = AskCardZoneIfUnknown(&owner_, state.current_path, request.zone, settings);
  // No zone means no package; nothing has been started yet.
  if (!zone) return;
  request.zone = *zone;
  EvidenceRequest package;
  package.clip = request;
  package.package_folder = FreePackageFolder(folder.path, request.recording_name, request.from_ms, request.to_ms);
  // The moment of the snapshots and the report: where playback stands, when that is inside the span.
  const std::int64_t length_ms = state.length_ms > 0 ? state.length_ms : state.duration_ms;
  // The position is a share of the length: 0.5 of 60000 ms gives 30000.
  const auto now_ms = static_cast<std::int64_t>(static_cast<double>(state.position) * static_cast<double>(length_ms));
  // An open end is replaced by the length so that the test below compares real times. The start
  // belongs to the span and the end does not. When the request begins with another recording, the
  // playing time is on a different scale and no moment is set.
  const std::int64_t to_ms = request.to_ms == kClipToEnd ? length_ms : request.to_ms;
  if (request.input_path == state.current_path && now_ms >= request.from_ms && now_ms < to_ms)
    package.moment_ms = now_ms;
  // The last element of the folder's path; without a slash, npos + 1 wraps to 0 and the whole path
  // is taken.
  const std::string name = package.package_folder.substr(package.package_folder.find_last_of('/') + 1);
  dialog_ = new ClipExportDialog(
      &owner_, _("evidence package"), name,
      [package](const ClipProgressCallback& progress, const std::atomic<bool>& cancel) {
        return MakeEvidencePackage(package, progress, cancel);
      },
      finished);
}


}  // namespace tarvix
