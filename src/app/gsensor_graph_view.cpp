/*
 * Draws the graph in three layers so that little is redone: lines_ holds the curves of the track,
 * base_ adds the clip marks, and picture_ adds the playback marker and is what OnPaint copies to
 * the screen. A new track rebuilds all three, changed marks rebuild the last two, and a moved
 * marker just the last. HasGraph goes by lines_; without a graph the control is hidden, and marker
 * moves and clicks do nothing.
 */
#include "app/gsensor_graph_view.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "app/seek_bar.h"

#include <algorithm>
#include <utility>

#include "telemetry/gsensor_graph.h"
#include "telemetry/gsensor_graph_bitmap.h"

namespace tarvix {

GSensorGraphView::GSensorGraphView(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxPoint(kLeft, kTop), wxSize(kGSensorGraphWidth, kGSensorGraphHeight), wxNO_BORDER,
               "gsensor_graph") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &GSensorGraphView::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &GSensorGraphView::OnLeftDown, this);
  Hide();
}

void GSensorGraphView::SetTrack(std::shared_ptr<const TelemetryTrack> track) {
  if (track == track_) return;
  track_ = std::move(track);
  // Makes the SetMarker call below count as a change even if the last track's marker stood at the
  // same place.
  marker_x_ = -1;
  const std::optional<GSensorGraph> graph =
      track_ ? GSensorGraphGeometry(track_->gsensor, 0, false) : std::optional<GSensorGraph>();
  if (!graph) {
    lines_ = wxBitmap();
    picture_ = wxBitmap();
    Hide();
    return;
  }
  lines_ = DrawGSensorLinesBitmap(*graph);
  DrawBase();
  SetMarker(0, false);
  Show();
}

void GSensorGraphView::SetMarker(std::int32_t index, bool media_ended) {
  if (!HasGraph()) return;
  const auto count = static_cast<std::int64_t>(track_->gsensor.size());
  const std::int64_t sample = std::max<std::int32_t>(index, 0);
  const int marker_x = MarkerX(sample < count ? GraphX(sample, count) : 0, media_ended);
  // Neighbouring samples can fall on the same pixel column, and then nothing is redrawn.
  if (marker_x == marker_x_) return;
  marker_x_ = marker_x;
  picture_ = DrawGSensorMarker(base_, marker_x);
  Refresh(false);
}

void GSensorGraphView::SetClipMarks(std::optional<double> start, std::optional<double> end) {
  if (start == mark_start_ && end == mark_end_) return;
  // Stored even without a graph, so that DrawBase shows them on the next track.
  mark_start_ = start;
  mark_end_ = end;
  if (!HasGraph()) return;
  DrawBase();
  picture_ = DrawGSensorMarker(base_, marker_x_);
  Refresh(false);
}

void GSensorGraphView::DrawBase() {
  // A full copy, so the marks go onto base_ and lines_ stays unmarked for the next change.
  base_ = lines_.GetSubBitmap(wxRect(0, 0, lines_.GetWidth(), lines_.GetHeight()));
  if (!mark_start_ && !mark_end_) return;
  wxMemoryDC dc(base_);
  const int width = base_.GetWidth(), height = base_.GetHeight();
  // A missing mark stands for its end of the recording: 0 for the start, 1 for the end.
  const int from = MarkX(mark_start_.value_or(0.0), width), to = MarkX(mark_end_.value_or(1.0), width);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kClipMarkColour));
  // The span bracketed along the top and the bottom, each mark a line from top to bottom.
  dc.DrawRectangle(from, 0, std::max(to - from, 1), 2);
  dc.DrawRectangle(from, height - 2, std::max(to - from, 1), 2);
  for (const std::optional<double>& mark : {mark_start_, mark_end_}) {
    if (mark) dc.DrawRectangle(std::max(MarkX(*mark, width) - 1, 0), 0, 2, height);
  }
}

void GSensorGraphView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (picture_.IsOk()) dc.DrawBitmap(picture_, 0, 0, false);
}

void GSensorGraphView::OnLeftDown(wxMouseEvent& event) {
  if (HasGraph() && seek_) seek_(SampleAtGraphX(event.GetX(), static_cast<std::int64_t>(track_->gsensor.size())));
  event.Skip();
}

}  // namespace tarvix
