/*
 * Paints a bar whose width is worked out from the slider's current value and maximum at each
 * repaint, below the thumb.
 */
#include "skin/skin_filled_slider.h"

#include "skin/slider_geometry.h"

wxSkinFilledSlider::wxSkinFilledSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos,
                                       const wxSize& size, long style, const wxString& name)
    : wxSkinSlider(parent, id, maximum, pos, size, style, name) {}

void wxSkinFilledSlider::DrawCustom(wxDC& dc) {
  const bool colour_fills = fill_colour_.Red() != 0 && fill_colour_.Green() != 0 && fill_colour_.Blue() != 0;
  const wxSize size = GetClientSize();
  const int width = tarvix::FillWidth(size.x, GetMax(), GetValue());
  if (colour_fills && width > 0) {
    // Outlined with whatever pen the context has.
    dc.SetBrush(wxBrush(fill_colour_));
    // Starts one pixel down and is one pixel shorter, so the top row of the client area stays
    // free.
    dc.DrawRectangle(0, 1, width, size.y - 1);
  }
  DrawThumb(dc);
}
