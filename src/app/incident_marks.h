#pragma once
// Incident markers drawn over a view of time (the seek bar, the G-sensor graph, a drive's timeline or speed graph):
// a thin line in the kind's colour with the kind's symbol at its top, and the tooltip of the marker under the
// pointer. Every view draws them the same way, so a kind looks alike wherever the user meets it.
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>
#include <vector>

#include "incident/incident.h"

class wxDC;
class wxWindow;

namespace tarvix {

struct IncidentMark {
  double share = 0;  // where it stands, 0 to 1 of the view's width
  IncidentKind kind = IncidentKind::kCameraEvent;
  std::string tip;   // kind, time and severity
};

// The kind's colour, and its symbol (braking a triangle pointing down, acceleration one pointing up, an impact a
// diamond, a sharp turn a circle, a camera event a square) around `centre`.
wxColour IncidentColour(IncidentKind kind);
void DrawIncidentSymbol(wxDC& dc, IncidentKind kind, const wxPoint& centre, int radius);

class IncidentMarks {
 public:
  // The marks to draw; false when they are the ones already set.
  bool Set(std::vector<IncidentMark> marks);
  const std::vector<IncidentMark>& Get() const { return marks_; }
  // Each mark over `area`: its line down the whole height, its symbol at the top.
  void Draw(wxDC& dc, const wxRect& area) const;
  // The tip of the mark nearest to `x` (within a few pixels) on a view `width` wide; empty when none is that near.
  std::string TipAt(int x, int width) const;
  // Keeps `window`'s tooltip on the mark under the pointer (binds its mouse motion).
  void FollowPointer(wxWindow& window);

 private:
  std::vector<IncidentMark> marks_;
  bool showing_tip_ = false;
  wxString own_tip_;  // the window's tooltip while a mark's is shown
};

}  // namespace tarvix
