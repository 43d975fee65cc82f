/*
 * Gives a skinned window the behaviour of a push button. A press sets pressed_look_ and repaints,
 * and StateImage and DrawLabelWithLook both read that flag, so picture and words change together.
 * A release or the pointer leaving clears it, and a release also sends the button event. The label
 * is drawn either by a look set through SetLabelLook or, without one, centred in the window's own
 * font and colour.
 */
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
  // Replaces every "&", so "A && B" loses both. The constructor calls this, but SetLabel does not,
  // so a later text keeps its "&".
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
    // A memory DC may start without a usable font, and the text could not be measured then.
    if (!dc.GetFont().IsOk()) dc.SetFont(*wxNORMAL_FONT);
    const wxSize extent = dc.GetTextExtent(label);
    return wxSize(extent.x + 6, extent.y + 6);
  }
  if (images_[kNormal].IsOk()) return images_[kNormal].GetSize();
  return wxSize(10, 10);
}

const wxImage* wxSkinButton::StateImage() const {
  // A disabled button, or one without a pressed image, falls back to the base class's choice.
  if (pressed_look_ && IsEnabled() && images_[kPressed].IsOk()) return &images_[kPressed];
  return wxSkinWindow::StateImage();
}

void wxSkinButton::SetLabelLook(const wxSkinLabelLook& look) {
  // Keeps its own copy, so the label store may be reloaded without harming the button.
  look_ = look;
  SetLabel(wxGetTranslation(look.english));
}

void wxSkinButton::DrawLabelWithLook(wxDC& dc, const wxString& label, const wxSkinLabelLook& look) {
  wxColour colour = look.normal;
  int dy = 0;
  // The order sets the priority: disabled beats pressed, and pressed beats the pointer being over.
  if (!IsEnabled()) {
    colour = wxColour(128, 128, 128);
  } else if (pressed_look_) {
    colour = look.pressed;
    dy = look.pressed_dy;
  } else if (IsOver()) {
    colour = look.over;
  }
  DrawSkinLabel(dc, label, look, colour, dy);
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
  // Without a pressed image there is no pressed look, but the click still goes out, since OnLeftUp
  // does not ask for the flag.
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
  // wxWidgets expects ReleaseMouse just from the window that holds the capture, hence the test. It
  // comes before the event so that a handler opening another window does not run with the mouse
  // still held here.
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
