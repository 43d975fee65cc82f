#pragma once
// A skinned slider that fills its track up to the thumb with a colour (the playback position, the volume).
#include <wx/colour.h>

#include "skin/skin_slider.h"

class wxSkinFilledSlider : public wxSkinSlider {
 public:
  wxSkinFilledSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxNO_BORDER,
                     const wxString& name = "wxSkinFilledSlider");

  // A colour with any of red, green and blue at 0 (black, the initial colour, among them) draws no fill.
  void SetFillColour(const wxColour& colour) { fill_colour_ = colour; }
  const wxColour& GetFillColour() const { return fill_colour_; }

  // The fill, then the thumb over it.
  void DrawCustom(wxDC& dc) override;

 private:
  wxColour fill_colour_ = *wxBLACK;
};
