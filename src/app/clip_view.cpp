#include "app/clip_view.h"

#include <cmath>

#include "app/gsensor_graph_view.h"
#include "app/seek_bar.h"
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
  const std::optional<std::int64_t> time = PlayingTime();
  if (!time) return true;
  if (command == MainCommand::kMarkIn) marks_.SetStart(*time);
  else marks_.SetEnd(*time);
  ShowMarks();
  return true;
}

void ClipView::Render(const ViewerState& state, const ViewerState& previous) {
  if (state.opens != previous.opens || state.current_path != previous.current_path) {
    marks_.Reset(state.duration_ms);
    ShowMarks();
  } else if (state.duration_ms != previous.duration_ms) {
    marks_.SetLength(state.duration_ms);
    ShowMarks();
  }
}

void ClipView::ShowMarks() {
  if (auto* seek_bar = dynamic_cast<SeekBar*>(parts_.sln_main_loading))
    seek_bar->SetMarks(marks_.StartShare(), marks_.EndShare());
  graph_.SetClipMarks(marks_.StartShare(), marks_.EndShare());
}

}  // namespace tarvix
