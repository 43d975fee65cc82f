#include "skin/skin_slider.h"

#include "skin/cursor_feedback.h"
#include "skin/slider_geometry.h"

wxBEGIN_EVENT_TABLE(wxSkinSlider, wxSkinWindow)
  EVT_ENTER_WINDOW(wxSkinSlider::OnEnter)
  EVT_LEAVE_WINDOW(wxSkinSlider::OnLeave)
  EVT_MOTION(wxSkinSlider::OnMotion)
  EVT_LEFT_UP(wxSkinSlider::OnLeftUp)
  EVT_MOUSE_CAPTURE_LOST(wxSkinSlider::OnCaptureLost)
wxEND_EVENT_TABLE()

void SendSliderUpdated(wxWindow& control, int value) {
  wxCommandEvent event(wxEVT_SLIDER, control.GetId());
  event.SetEventObject(&control);
  event.SetInt(value);
  control.HandleWindowEvent(event);
}

wxSkinSlider::wxSkinSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos, const wxSize& size,
                           long style, const wxString& name)
    : wxSkinWindow(parent, id, pos, size, style, name, wxSkinKind::Slider), maximum_(maximum) {}

wxSkinSlider::~wxSkinSlider() { ReleaseCapture(); }

void wxSkinSlider::SetValue(int value) {
  value_ = value;
  Refresh(false);
}

wxSize wxSkinSlider::DoGetBestSize() const {
  const wxImage& track = GetNormalImage();
  return track.IsOk() ? track.GetSize() : wxSize(70, 30);
}

void wxSkinSlider::DrawCustom(wxDC& dc) { DrawThumb(dc); }

void wxSkinSlider::DrawThumb(wxDC& dc) {
  const wxImage& thumb = GetPressedImage();
  if (!thumb.IsOk()) {
    thumb_ = wxRect();
    return;
  }
  const int x = tarvix::ThumbOffset(GetClientSize().x, maximum_, value_, thumb.GetWidth());
  thumb_ = wxRect(x, 0, thumb.GetWidth(), thumb.GetHeight());
  // Without an image of its own the dragged thumb keeps its normal look rather than vanishing.
  const wxImage& shown = hover_thumb_ && GetOverImage().IsOk() ? GetOverImage() : thumb;
  dc.DrawBitmap(wxBitmap(shown), x, 0, false);
}

bool wxSkinSlider::TakeValueAt(int x) {
  const std::optional<int> value = tarvix::ValueAtOffset(GetClientSize().x, maximum_, x);
  if (!value) return false;
  value_ = *value;
  SendSliderUpdated(*this, value_);
  return true;
}

void wxSkinSlider::ReleaseCapture() {
  if (HasCapture()) ReleaseMouse();
}

void wxSkinSlider::OnEnter(wxMouseEvent& /*event*/) {
  hover_thumb_ = false;
  dragging_ = false;
  SetFocus();
  ReleaseCapture();
  tarvix::SetCursorFeedback(false);
  SetCursor(wxCursor(wxCURSOR_ARROW));
}

void wxSkinSlider::OnLeave(wxMouseEvent& /*event*/) {
  if (!dragging_) ReleaseCapture();
  tarvix::SetCursorFeedback(true);
}

void wxSkinSlider::OnMotion(wxMouseEvent& event) {
  if (HasCapture() && event.Dragging()) {
    hover_thumb_ = true;
    dragging_ = true;
    TakeValueAt(event.GetX());
    Refresh(false);
    return;
  }
  // The capture follows the pointer over the thumb, so that a press there starts a drag.
  const bool over_thumb = thumb_.Contains(event.GetPosition());
  if (!HasCapture() && over_thumb) {
    CaptureMouse();
  } else if (HasCapture() && !over_thumb) {
    ReleaseMouse();
  }
}

void wxSkinSlider::OnLeftUp(wxMouseEvent& event) {
  ReleaseCapture();
  // A click on the track jumps there; the end of a drag does not move the thumb again.
  if (!dragging_ && wxRect(GetClientSize()).Contains(event.GetPosition())) TakeValueAt(event.GetX());
  hover_thumb_ = false;
  dragging_ = false;
  Refresh(false);
}

void wxSkinSlider::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
  hover_thumb_ = false;
  dragging_ = false;
  Refresh(false);
}
