/*
 * Draws the G-sensor graph in three layers, each made from the one before: the bare lines, the
 * base with incidents and clip marks, and the picture with the marker, which painting copies to
 * the window. A change redoes only its own layer and those above it, so moving the marker leaves
 * the lines alone. While telemetry is still being read, one provisional picture stands in for all
 * three, and marks are stored but not drawn until SetTrack brings the whole track.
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
  incidents_.FollowPointer(*this);
  Hide();
}

void GSensorGraphView::SetTrack(std::shared_ptr<const TelemetryTrack> track) {
  // After a partial graph even the same track must be drawn again, since the layers still hold the
  // provisional picture.
  if (track == track_ && !partial_) return;
  partial_ = false;
  track_ = std::move(track);
  // No column is -1 here, so the SetMarker call below cannot take its early return for an
  // unchanged column and does build the picture.
  marker_x_ = -1;
  const std::optional<GSensorGraph> graph =
      track_ ? GSensorGraphGeometry(track_->gsensor, 0, false) : std::optional<GSensorGraph>();
  if (!graph) {
    // HasGraph looks at this bitmap, so emptying it also turns off the marker, the marks and
    // clicks.
    lines_ = wxBitmap();
    picture_ = wxBitmap();
    Hide();
    return;
  }
  lines_ = DrawGSensorLinesBitmap(*graph);
  DrawBase();
  SetMarker(0, false);
  Show(room_in_layout_);
}

void GSensorGraphView::SetRoomInLayout(bool room) {
  room_in_layout_ = room;
  Show(room && HasGraph());
}

void GSensorGraphView::SetPartialTrack(std::shared_ptr<const TelemetryTrack> so_far, double share_read) {
  partial_ = true;
  track_ = std::move(so_far);
  marker_x_ = -1;
  wxBitmap picture(kGSensorGraphWidth, kGSensorGraphHeight);
  {
    // The block ends the DC's life, and with it its hold on the bitmap, before the picture is
    // shared out below.
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(wxColour(32, 32, 32)));
    dc.Clear();
    // Rounded to the nearest pixel and kept within the picture. At a width of 0 no lines are
    // drawn, as an image cannot be scaled to nothing.
    const int read_width = std::clamp(static_cast<int>(share_read * kGSensorGraphWidth + 0.5), 0, kGSensorGraphWidth);
    const std::optional<GSensorGraph> graph =
        track_ && read_width > 0 ? GSensorGraphGeometry(track_->gsensor, 0, false) : std::optional<GSensorGraph>();
    if (graph) {
      // The part read spans its share of the recording: its lines are pressed into that share of the width.
      const wxImage part = DrawGSensorLinesBitmap(*graph).ConvertToImage().Scale(read_width, kGSensorGraphHeight);
      dc.DrawBitmap(wxBitmap(part), 0, 0, false);
    }
    // Stops at 99 even when the share reaches 1.0, since the reading counts as finished only once
    // SetTrack is called.
    const int percent = std::clamp(static_cast<int>(share_read * 100), 0, 99);
    const wxString text = wxString::Format(_("Reading telemetry %d%%"), percent);
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(wxColour(200, 220, 200));
    const wxSize extent = dc.GetTextExtent(text);
    // In the part not yet read, as far right as it fits.
    const int x = std::max(read_width + 6, kGSensorGraphWidth - extent.x - 6);
    // The text keeps at least 2 pixels free at the right edge even when the part read reaches
    // under it. In a picture 500 wide with a text 120 wide, it starts at 374 and is pushed to 378
    // at most.
    dc.DrawText(text, std::min(x, kGSensorGraphWidth - extent.x - 2), (kGSensorGraphHeight - extent.y) / 2);
  }
  lines_ = picture;
  base_ = picture;
  picture_ = picture;
  Show();
  Refresh(false);
}

void GSensorGraphView::SetMarker(std::int32_t index, bool media_ended) {
  if (!HasGraph() || partial_) return;
  const auto count = static_cast<std::int64_t>(track_->gsensor.size());
  const std::int64_t sample = std::max<std::int32_t>(index, 0);
  // An index at or past the sample count falls back to column 0. Many samples can share a column,
  // so the check below skips the redraw while the marker stays put.
  const int marker_x = MarkerX(sample < count ? GraphX(sample, count) : 0, media_ended);
  if (marker_x == marker_x_) return;
  marker_x_ = marker_x;
  picture_ = DrawGSensorMarker(base_, marker_x);
  Refresh(false);
}

void GSensorGraphView::SetClipMarks(std::optional<double> start, std::optional<double> end) {
  if (start == mark_start_ && end == mark_end_) return;
  // Stored before the check for a graph, so marks set early or during reading appear once SetTrack
  // draws the base.
  mark_start_ = start;
  mark_end_ = end;
  if (!HasGraph() || partial_) return;
  DrawBase();
  picture_ = DrawGSensorMarker(base_, marker_x_);
  Refresh(false);
}

void GSensorGraphView::SetIncidentMarks(std::vector<IncidentMark> marks) {
  // Set comes first in the condition on purpose: the marks are kept even when there is no whole
  // graph to draw them on.
  if (!incidents_.Set(std::move(marks)) || !HasGraph() || partial_) return;
  DrawBase();
  picture_ = DrawGSensorMarker(base_, marker_x_);
  Refresh(false);
}

void GSensorGraphView::DrawBase() {
  // Taking the full area as a sub-bitmap gives the base its own copy, so the lines stay free of
  // marks for the next time.
  base_ = lines_.GetSubBitmap(wxRect(0, 0, lines_.GetWidth(), lines_.GetHeight()));
  if (!mark_start_ && !mark_end_ && incidents_.Get().empty()) return;
  wxMemoryDC dc(base_);
  const int width = base_.GetWidth(), height = base_.GetHeight();
  incidents_.Draw(dc, wxRect(0, 0, width, height));
  if (!mark_start_ && !mark_end_) return;
  // A missing mark counts as that end of the recording: with only a start at 0.25, the bracket
  // runs from a quarter of the width to the right end.
  const int from = MarkX(mark_start_.value_or(0.0), width), to = MarkX(mark_end_.value_or(1.0), width);
  // Set after the incidents are drawn, because their drawing leaves its own pen and brush in the
  // DC.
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
  if (HasGraph() && !partial_ && seek_) seek_(SampleAtGraphX(event.GetX(), static_cast<std::int64_t>(track_->gsensor.size())));
  event.Skip();
}

}  // namespace tarvix
