/*
 * Draws the clip marks and incident marks beneath the slider's own drawing, which comes last. The
 * setters ask for a repaint only when the marks have changed.
 */
#include "app/seek_bar.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace tarvix {

const wxColour kClipMarkColour(240, 176, 32);

// Clamps the share and keeps the result on the last pixel: in a width of 200, 0.5 gives 100 and
// 1.0 gives 199, not 200.
int MarkX(double share, int width) {
  const int x = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * width));
  return std::min(x, width - 1);
}

SeekBar::SeekBar(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
    : wxSkinFilledSlider(parent, id, maximum, pos, size, style, name) {
  incidents_.FollowPointer(*this);
}

void SeekBar::SetMarks(std::optional<double> start, std::optional<double> end) {
  if (start == start_ && end == end_) return;
  start_ = start;
  end_ = end;
  Refresh(false);
}

void SeekBar::SetIncidentMarks(std::vector<IncidentMark> marks) {
  if (incidents_.Set(std::move(marks))) Refresh(false);
}

void SeekBar::DrawCustom(wxDC& dc) {
  const wxSize size = GetClientSize();
  incidents_.Draw(dc, wxRect(0, 0, size.x, size.y));
  // A missing mark leaves its side open to the edge: a start of 0.25 alone in 200 pixels runs from
  // 50 to 199. Equal marks still get one pixel of underline.
  if (start_ || end_) {
    // The span underlined along the bottom, each mark a tick across the whole height.
    const int from = MarkX(start_.value_or(0.0), size.x), to = MarkX(end_.value_or(1.0), size.x);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kClipMarkColour));
    dc.DrawRectangle(from, size.y - 3, std::max(to - from, 1), 3);
    for (const std::optional<double>& mark : {start_, end_}) {
      if (mark) dc.DrawRectangle(std::max(MarkX(*mark, size.x) - 1, 0), 0, 2, size.y);
    }
  }
  wxSkinFilledSlider::DrawCustom(dc);
}

}  // namespace tarvix
