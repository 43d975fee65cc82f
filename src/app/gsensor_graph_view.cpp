#include "app/gsensor_graph_view.h"

#include <wx/dcclient.h>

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
  SetMarker(0, false);
  Show();
}

void GSensorGraphView::SetMarker(std::int32_t index, bool media_ended) {
  if (!HasGraph()) return;
  const auto count = static_cast<std::int64_t>(track_->gsensor.size());
  const std::int64_t sample = std::max<std::int32_t>(index, 0);
  const int marker_x = MarkerX(sample < count ? GraphX(sample, count) : 0, media_ended);
  if (marker_x == marker_x_) return;
  marker_x_ = marker_x;
  picture_ = DrawGSensorMarker(lines_, marker_x);
  Refresh(false);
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
