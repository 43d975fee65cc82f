#include "app/clip_view.h"

#include <cmath>

#include "app/gsensor_graph_view.h"
#include "app/seek_bar.h"
#include "drive/drive.h"
#include "playback/player.h"
#include "playback/viewer.h"

namespace tarvix {

ClipView::ClipView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph)
    : parts_(parts), viewer_(viewer), graph_(graph) {}

std::optional<std::int64_t> ClipView::PlayingTime() const {
  if (viewer_.State().current_path.empty()) return std::nullopt;
  const int state = viewer_.Channel(0).GetState();
  if (state != kStatePlaying && state != kStatePaused && state != kStateEnded) return std::nullopt;
  // At the end the player may no longer tell its time: the end of the recording it is.
  if (state == kStateEnded) return viewer_.Channel(0).GetLength();
  // Paused at a place of the viewer's, the player reports the key frame it was sought to: the place is the picture.
  const ViewerState shown = viewer_.State();
  if (shown.placed && viewer_.Channel(0).GetLength() > 0)
    return std::llround(shown.position * static_cast<double>(viewer_.Channel(0).GetLength()));
  const std::int64_t time = viewer_.Channel(0).GetTime();
  if (time < 0) return std::nullopt;
  return time;
}

bool ClipView::Execute(MainCommand command, int) {
  if (command != MainCommand::kMarkIn && command != MainCommand::kMarkOut) return false;
  std::optional<std::int64_t> time = PlayingTime();
  if (!time) return true;
  if (drive_) {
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
      drive_ = state.drive;
      marks_.Reset(drive_->DurationMs());
      part_ = state.drive_part;
      ShowMarks();
    } else if (state.drive_part != part_ || state.current_path != previous.current_path) {
      part_ = state.drive_part;
      ShowMarks();
    }
    return;
  }
  if (drive_ || state.opens != previous.opens || state.current_path != previous.current_path) {
    drive_.reset();
    marks_.Reset(state.duration_ms);
    ShowMarks();
  } else if (state.duration_ms != previous.duration_ms) {
    marks_.SetLength(state.duration_ms);
    ShowMarks();
  }
}

std::optional<double> ClipView::ShareInPartShown(const std::optional<std::int64_t>& mark) const {
  if (!mark || !drive_ || part_ >= drive_->parts.size()) return std::nullopt;
  const DrivePart& part = drive_->parts[part_];
  if (part.length_ms <= 0 || *mark < part.offset_ms || *mark > part.EndMs()) return std::nullopt;
  return static_cast<double>(*mark - part.offset_ms) / part.length_ms;
}

void ClipView::ShowMarks() {
  const std::optional<double> start = drive_ ? ShareInPartShown(marks_.Start()) : marks_.StartShare();
  const std::optional<double> end = drive_ ? ShareInPartShown(marks_.End()) : marks_.EndShare();
  if (auto* seek_bar = dynamic_cast<SeekBar*>(parts_.sln_main_loading)) seek_bar->SetMarks(start, end);
  graph_.SetClipMarks(start, end);
}

}  // namespace tarvix
