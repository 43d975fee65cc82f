/*
 * Draws the speed line into one bitmap and keeps a second, with the playback marker added, for
 * painting. A new track or unit, changed incidents or a changed height redraws the first and then
 * the second, while a marker move redraws only the second. Clicks run the other way: the x
 * position becomes a slot for the seek handler.
 */
#include "app/speed_graph_view.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <utility>

#include "drive/speed_graph.h"
#include "telemetry/gsensor_graph.h"
#include "telemetry/gsensor_graph_bitmap.h"

namespace tarvix {
namespace {

const wxColour kSpeedLine(68, 147, 248);
const wxColour kScaleText(120, 120, 120);
const wxColour kScaleRule(44, 44, 44);

}  // namespace

SpeedGraphView::SpeedGraphView(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(kSpeedGraphWidth, kSpeedGraphHeight), wxNO_BORDER,
               "speed_graph") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(kGSensorGraphBackground);
  incidents_.FollowPointer(*this);
  Bind(wxEVT_PAINT, &SpeedGraphView::OnPaint, this);
  Bind(wxEVT_SIZE, &SpeedGraphView::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &SpeedGraphView::OnLeftDown, this);
  DrawBase();
}

void SpeedGraphView::SetTrack(std::shared_ptr<const TelemetryTrack> track, SpeedUnit unit) {
  // Tracks are compared by pointer, so a track altered in place would not be redrawn.
  if (track == track_ && unit == unit_) return;
  track_ = std::move(track);
  unit_ = unit;
  // The old position belongs to the previous track; -1 leaves the marker out until the next
  // SetMarker.
  marker_x_ = -1;
  DrawBase();
}

void SpeedGraphView::SetMarker(std::int64_t index, bool ended) {
  if (!has_line_) return;
  const auto count = static_cast<std::int64_t>(track_->gps.size());
  const std::int64_t slot = std::max<std::int64_t>(index, 0);
  // With 100 records, index 99 goes through GraphX, index 100 passes 0 instead, and index -3
  // counts as slot 0.
  const int x = MarkerX(slot < count ? GraphX(slot, count) : 0, ended);
  if (x == marker_x_) return;
  marker_x_ = x;
  DrawPicture();
}

void SpeedGraphView::SetIncidentMarks(std::vector<IncidentMark> marks) {
  if (!incidents_.Set(std::move(marks))) return;
  DrawBase();
}

void SpeedGraphView::DrawBase() {
  const int height = std::max(GetClientSize().y, 8);
  const SpeedGraph graph = track_ ? SpeedGraphGeometry(track_->gps, unit_, height) : SpeedGraph{};
  has_line_ = !graph.Empty();
  base_ = wxBitmap(kSpeedGraphWidth, height);
  {
    // The inner scope ends the DC, which releases the bitmap before DrawPicture uses it.
    wxMemoryDC dc(base_);
    dc.SetBackground(wxBrush(kGSensorGraphBackground));
    dc.Clear();
    if (has_line_) {
      // A rule at half the scale, and the scale's top named in the corner.
      dc.SetPen(wxPen(kScaleRule, 1, wxPENSTYLE_DOT));
      dc.DrawLine(0, height / 2, kSpeedGraphWidth, height / 2);
      dc.SetFont(wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
      dc.SetTextForeground(kScaleText);
      dc.DrawText(wxString::Format("%d %s", graph.scale_top, unit_ == SpeedUnit::kKmh ? "km/h" : "mph"), 4, 0);
      dc.SetPen(wxPen(kSpeedLine, 2));
      for (const std::vector<GraphPoint>& run : graph.runs) {
        // A run of one point has no segment to draw; runs are not joined, so gaps between them
        // stay open.
        if (run.size() == 1) dc.DrawPoint(run[0].x, run[0].y);
        for (std::size_t i = 1; i < run.size(); ++i) dc.DrawLine(run[i - 1].x, run[i - 1].y, run[i].x, run[i].y);
      }
    }
    incidents_.Draw(dc, wxRect(0, 0, kSpeedGraphWidth, height));
  }
  DrawPicture();
}

void SpeedGraphView::DrawPicture() {
  // The marker goes into the result, not into base_, so earlier markers leave no trace.
  picture_ = has_line_ && marker_x_ >= 0 ? DrawGSensorMarker(base_, marker_x_) : base_;
  Refresh(false);
}

void SpeedGraphView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(kGSensorGraphBackground));
  dc.Clear();
  if (picture_.IsOk()) dc.DrawBitmap(picture_, 0, 0, false);
}

void SpeedGraphView::OnSize(wxSizeEvent& event) {
  // Uses the same minimum as DrawBase: a client height of 5 matches the 8-pixel bitmap and causes
  // no redraw.
  if (base_.IsOk() && base_.GetHeight() != std::max(GetClientSize().y, 8)) DrawBase();
  event.Skip();
}

void SpeedGraphView::OnLeftDown(wxMouseEvent& event) {
  if (has_line_ && seek_) seek_(SampleAtGraphX(event.GetX(), static_cast<std::int64_t>(track_->gps.size())));
  event.Skip();
}

}  // namespace tarvix
