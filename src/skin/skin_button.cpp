#include "skin/skin_button.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/translation.h>

#include <cmath>

// clang-format off
wxBEGIN_EVENT_TABLE(wxSkinButton, wxSkinWindow)
  EVT_LEFT_DOWN(wxSkinButton::OnLeftDown)
  EVT_LEFT_DCLICK(wxSkinButton::OnLeftDown)  // the second press of a double click is a press too
  EVT_LEFT_UP(wxSkinButton::OnLeftUp)
  EVT_LEAVE_WINDOW(wxSkinButton::OnLeave)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

wxString WithoutMnemonics(wxString label) {
  label.Replace("&", wxEmptyString);
  return label;
}

}  // namespace

wxSkinButton::wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, pos, size, style, name, wxSkinKind::Button) {
  SetLabel(WithoutMnemonics(label));
}

void wxSkinButton::SetLabel(const wxString& label) {
  wxSkinWindow::SetLabel(label);
  Refresh();
}

wxSize wxSkinButton::DoGetBestSize() const {
  const wxString label = GetLabel();
  if (!label.empty()) {
    wxMemoryDC dc;
    if (!dc.GetFont().IsOk()) dc.SetFont(*wxNORMAL_FONT);
    const wxSize extent = dc.GetTextExtent(label);
    return wxSize(extent.x + 6, extent.y + 6);
  }
  if (images_[kNormal].IsOk()) return images_[kNormal].GetSize();
  return wxSize(10, 10);
}

const wxImage* wxSkinButton::StateImage() const {
  if (pressed_look_ && IsEnabled() && images_[kPressed].IsOk()) return &images_[kPressed];
  return wxSkinWindow::StateImage();
}

void wxSkinButton::SetLabelLook(const wxSkinLabelLook& look) {
  look_ = look;
  SetLabel(wxGetTranslation(look.english));
}

void wxSkinButton::DrawLabelWithLook(wxDC& dc, const wxString& label, const wxSkinLabelLook& look) {
  // The look's em size is in pixels, as the skin's images are drawn; the toolkit's fonts are sized in points at
  // 96 pixels to the inch.
  dc.SetFont(wxFont(wxFontInfo(look.pixel_size * 72.0 / 96.0).FaceName(look.family).Bold(look.bold)));
  wxCoord width = 0, height = 0, descent = 0;
  dc.GetTextExtent(label, &width, &height, &descent);
  wxColour colour = look.normal;
  int dy = 0;
  if (!IsEnabled()) {
    colour = wxColour(128, 128, 128);
  } else if (pressed_look_) {
    colour = look.pressed;
    dy = look.pressed_dy;
  } else if (IsOver()) {
    colour = look.over;
  }
  dc.SetTextForeground(colour);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const double left = look.anchor == wxSkinLabelLook::Anchor::kStart ? look.centre_x
                      : look.anchor == wxSkinLabelLook::Anchor::kEnd ? look.centre_x - width
                                                                      : look.centre_x - width / 2.0;
  const int x = static_cast<int>(std::lround(left));
  const int y = static_cast<int>(std::lround(look.baseline_y)) - (height - descent) + dy;
  dc.DrawText(label, x, y);
}

void wxSkinButton::DrawCustom(wxDC& dc) {
  const wxString label = GetLabel();
  if (label.empty()) return;
  if (look_) {
    DrawLabelWithLook(dc, label, *look_);
    return;
  }
  dc.SetFont(GetFont());
  const wxSize text = dc.GetTextExtent(label);
  const wxSize window = GetSize();
  dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxColour(128, 128, 128));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(label, (window.x - text.x) / 2, (window.y - text.y) / 2);
}

void wxSkinButton::OnLeftDown(wxMouseEvent&) {
  if (!IsEnabled() || !images_[kPressed].IsOk()) return;
  // GTK cannot draw on a window outside its paint, so the pressed look is painted at once instead.
  pressed_look_ = true;
  Refresh();
  Update();
}

void wxSkinButton::OnLeftUp(wxMouseEvent&) {
  if (!IsEnabled()) return;
  pressed_look_ = false;
  Refresh();
  if (HasCapture()) ReleaseMouse();
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // Last: the click may destroy this button.
  ProcessWindowEvent(click);
}

void wxSkinButton::OnLeave(wxMouseEvent& event) {
  // Any repaint replaces the pressed look, and leaving repaints.
  pressed_look_ = false;
  OnLeaveWindow(event);
}
