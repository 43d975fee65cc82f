/*
 * Draws the graph's lines into a new bitmap, then the marker into a copy of it. The lines bitmap
 * can be kept and passed again for each marker position, since the marker step leaves it
 * unchanged. Each memory DC lets go of its bitmap before the bitmap is returned, so that the
 * caller can use it or select it elsewhere.
 */
#include "telemetry/gsensor_graph_bitmap.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <vector>

namespace tarvix {

const wxColour kGSensorLineColours[3] = {wxColour(230, 0, 0), wxColour(0, 140, 0), wxColour(0, 150, 220)};
const wxColour kGSensorGraphBackground(32, 32, 32);
const wxColour kGSensorMarkerColour(200, 220, 200);

namespace {

// Crisp one-pixel lines: the graph is read pixel by pixel, and blended edges would smear the three colours.
void TurnOffAntialiasing(wxDC& dc) {
  if (wxGraphicsContext* context = dc.GetGraphicsContext()) context->SetAntialiasMode(wxANTIALIAS_NONE);
}

void DrawPolyline(wxDC& dc, const std::vector<GraphPoint>& line) {
  std::vector<wxPoint> points;
  points.reserve(line.size());
  for (const auto& p : line) points.emplace_back(p.x, p.y);
  // The line of a track without samples has only its starting point, which makes no segment.
  if (points.size() >= 2) dc.DrawLines(static_cast<int>(points.size()), points.data());
}

}  // namespace

wxBitmap DrawGSensorLinesBitmap(const GSensorGraph& graph) {
  wxBitmap bitmap(kGSensorGraphWidth, kGSensorGraphHeight, 24);
  wxMemoryDC dc(bitmap);
  TurnOffAntialiasing(dc);
  dc.SetBackground(wxBrush(kGSensorGraphBackground));
  dc.Clear();
  // Drawn in axis order, so where lines cross the later axis covers the earlier one.
  for (std::size_t axis = 0; axis < graph.lines.size(); ++axis) {
    dc.SetPen(wxPen(kGSensorLineColours[axis], 1));
    DrawPolyline(dc, graph.lines[axis]);
  }
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxBitmap DrawGSensorMarker(const wxBitmap& lines, int marker_x) {
  wxBitmap bitmap = lines.GetSubBitmap(wxRect(0, 0, lines.GetWidth(), lines.GetHeight()));
  wxMemoryDC dc(bitmap);
  TurnOffAntialiasing(dc);
  dc.SetPen(wxPen(kGSensorMarkerColour, 2));
  // The end lies one row below the last row, 99, so the line reaches the bottom edge. At x = 552
  // it falls outside the 550 columns and nothing shows.
  dc.DrawLine(marker_x, 0, marker_x, kGSensorGraphHeight);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxBitmap DrawGSensorGraphBitmap(const GSensorGraph& graph) {
  return DrawGSensorMarker(DrawGSensorLinesBitmap(graph), graph.marker_x);
}

}  // namespace tarvix
