/*
 * Paints the normal image over the whole client area and draws nothing while that image is
 * invalid; the label serves only as window text.
 */
#include "skin/skin_image.h"

wxSkinImage::wxSkinImage(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, pos, size, style, name, wxSkinKind::Button) {
  wxString text = label;
  text.Replace("&", "");
  SetLabel(text);
}

void wxSkinImage::DrawCustom(wxDC& dc) {
  const wxImage& picture = GetNormalImage();
  if (picture.IsOk()) DrawStretched(dc, picture, GetClientSize(), true);
}
