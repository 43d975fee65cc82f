#pragma once
// The G-sensor graph drawn off screen; the main window copies the bitmap to its client area.
#include <wx/bitmap.h>
#include <wx/colour.h>

#include "telemetry/gsensor_graph.h"

namespace tarvix {

// Line colours of A0, A1 and A2, the same as the three G-sensor texts.
extern const wxColour kGSensorLineColours[3];
extern const wxColour kGSensorGraphBackground;
extern const wxColour kGSensorMarkerColour;

// A 550 by 100 bitmap with the three lines (pen width 1) over the dark background and the marker as a vertical
// line of pen width 2 from the top to the bottom.
wxBitmap DrawGSensorGraphBitmap(const GSensorGraph& graph);

// The same in two steps, so that the lines are drawn once per recording and only the marker as it moves: the
// lines without marker, then the marker at `marker_x` over a copy of them.
wxBitmap DrawGSensorLinesBitmap(const GSensorGraph& graph);
wxBitmap DrawGSensorMarker(const wxBitmap& lines, int marker_x);

}  // namespace tarvix
