/*
 * Keeps a set of incident marks, draws them over a strip or graph, and shows a mark's tip when the
 * pointer is near it. Marks hold shares of the whole instead of pixels, so the same set fits a
 * control of any width, and drawing and pointer search convert them with the same function. The
 * owner calls Set and repaints when it reports a change, while FollowPointer is meant to be called
 * once per window.
 */
#include "app/incident_marks.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/seek_bar.h"

namespace tarvix {
namespace {

// How close to a mark the pointer must be for its tip.
constexpr int kTipReach = 4;

// The order counts too: the same marks in another order are taken as a change.
bool SameMarks(const std::vector<IncidentMark>& a, const std::vector<IncidentMark>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].share != b[i].share || a[i].kind != b[i].kind || a[i].tip != b[i].tip) return false;
  return true;
}

}  // namespace

wxColour IncidentColour(IncidentKind kind) {
  switch (kind) {
    case IncidentKind::kHardBraking: return wxColour(230, 40, 40);
    case IncidentKind::kHardAcceleration: return wxColour(40, 190, 70);
    case IncidentKind::kImpact: return wxColour(220, 40, 220);
    case IncidentKind::kSharpTurn: return wxColour(50, 140, 255);
    case IncidentKind::kCameraEvent: return wxColour(255, 210, 0);
  }
  return *wxWHITE;
}

void DrawIncidentSymbol(wxDC& dc, IncidentKind kind, const wxPoint& centre, int radius) {
  dc.SetPen(wxPen(wxColour(20, 20, 20)));
  dc.SetBrush(wxBrush(IncidentColour(kind)));
  // Below 2 pixels the shapes could not be told apart. The points are offsets from the centre with
  // y growing downwards, so {0, r} is the lower tip.
  const int r = std::max(radius, 2);
  switch (kind) {
    case IncidentKind::kHardBraking: {
      const wxPoint down[] = {{-r, -r}, {r, -r}, {0, r}};
      dc.DrawPolygon(3, down, centre.x, centre.y);
      break;
    }
    case IncidentKind::kHardAcceleration: {
      const wxPoint up[] = {{-r, r}, {r, r}, {0, -r}};
      dc.DrawPolygon(3, up, centre.x, centre.y);
      break;
    }
    case IncidentKind::kImpact: {
      const wxPoint diamond[] = {{0, -r}, {r, 0}, {0, r}, {-r, 0}};
      dc.DrawPolygon(4, diamond, centre.x, centre.y);
      break;
    }
    case IncidentKind::kSharpTurn: dc.DrawCircle(centre, r); break;
    case IncidentKind::kCameraEvent: dc.DrawRectangle(centre.x - r, centre.y - r, 2 * r, 2 * r); break;
  }
}

bool IncidentMarks::Set(std::vector<IncidentMark> marks) {
  if (SameMarks(marks, marks_)) return false;
  marks_ = std::move(marks);
  return true;
}

void IncidentMarks::Draw(wxDC& dc, const wxRect& area) const {
  // A quarter of the height, within limits: a height of 10 gives 2, 16 gives 4, and 40 gives 5
  // instead of 10. The symbol's centre lies one radius down, so it starts at the top edge.
  const int radius = std::clamp(area.height / 4, 2, 5);
  for (const IncidentMark& mark : marks_) {
    const int x = area.x + MarkX(mark.share, area.width);
    // Needed for each mark, because drawing the previous symbol changed the pen.
    dc.SetPen(wxPen(IncidentColour(mark.kind)));
    dc.DrawLine(x, area.y, x, area.y + area.height);
    DrawIncidentSymbol(dc, mark.kind, {x, area.y + radius}, radius);
  }
}

std::string IncidentMarks::TipAt(int x, int width) const {
  const IncidentMark* nearest = nullptr;
  // One more than the reach, so that the strict comparison still accepts a distance of exactly 4.
  // With marks at columns 100 and 106, a pointer at 104 finds the second; at 103 both are 3 away
  // and the earlier in the list wins.
  int best = kTipReach + 1;
  for (const IncidentMark& mark : marks_) {
    const int distance = std::abs(MarkX(mark.share, width) - x);
    if (distance < best) {
      best = distance;
      nearest = &mark;
    }
  }
  return nearest ? nearest->tip : std::string();
}

void IncidentMarks::FollowPointer(wxWindow& window) {
  // The handler keeps pointers to this object and the window, so both must stay in place while
  // motion events can arrive.
  window.Bind(wxEVT_MOTION, [this, &window](wxMouseEvent& event) {
    const std::string tip = TipAt(event.GetX(), window.GetClientSize().x);
    // Saved only on the step from no mark to a mark. Moving straight from one mark to another
    // would otherwise store the first mark's tip as the window's own.
    if (!tip.empty() && !showing_tip_) own_tip_ = window.GetToolTipText();
    if (!tip.empty()) {
      if (window.GetToolTipText() != wxString::FromUTF8(tip)) window.SetToolTip(wxString::FromUTF8(tip));
    } else if (showing_tip_) {
      // Off the marks the window's own tooltip comes back.
      if (own_tip_.empty()) window.UnsetToolTip();
      else window.SetToolTip(own_tip_);
    }
    // Updated last, as the tests above need to know whether a tip was showing before this event.
    showing_tip_ = !tip.empty();
    event.Skip();
  });
}

}  // namespace tarvix
