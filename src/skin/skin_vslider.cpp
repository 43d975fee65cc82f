/*
 * Turns pointer movement over a drawn thumb into values and slider-updated events. The slider
 * captures the mouse as soon as the pointer moves onto the thumb, before a button is pressed, and
 * lets go when it moves off without a drag. Painting records the thumb's rectangle and motion
 * tests against it, so hovering works only after a first paint.
 */
#include "skin/skin_vslider.h"

#include "skin/cursor_feedback.h"
#include "skin/skin_slider.h"
#include "skin/slider_geometry.h"

wxBEGIN_EVENT_TABLE(wxSkinVSlider, wxSkinWindow)
  EVT_ENTER_WINDOW(wxSkinVSlider::OnEnter)
  EVT_LEAVE_WINDOW(wxSkinVSlider::OnLeave)
  EVT_MOTION(wxSkinVSlider::OnMotion)
  EVT_LEFT_DOWN(wxSkinVSlider::OnLeftDown)
  EVT_LEFT_UP(wxSkinVSlider::OnLeftUp)
  EVT_MOUSE_CAPTURE_LOST(wxSkinVSlider::OnCaptureLost)
wxEND_EVENT_TABLE()

wxSkinVSlider::wxSkinVSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos, const wxSize& size,
                             long style, const wxString& name)
    : wxSkinWindow(parent, id, pos, size, style, name, wxSkinKind::Slider), maximum_(maximum) {}

wxSkinVSlider::~wxSkinVSlider() { ReleaseCapture(); }

void wxSkinVSlider::SetValue(int value) {
  if (HasCapture()) return;
  value_ = value;
  Refresh(false);
}

wxSize wxSkinVSlider::DoGetBestSize() const { return SliderBestSize(*this); }

void wxSkinVSlider::DrawCustom(wxDC& dc) {
  thumb_ = DrawSliderThumb(dc, *this, maximum_, value_, hover_thumb_, wxVERTICAL);
}

void wxSkinVSlider::TakeValueAt(int y) {
  // With a height of 200 and a maximum of 100, y = 50 gives 100 / 200 * 50 = 25; y = -10 gives 0.
  const std::optional<int> value = tarvix::ValueAtOffset(GetClientSize().y, maximum_, y);
  if (!value) return;
  // Stored before the event goes out, so a handler that calls GetValue reads the new value.
  value_ = *value;
  SendSliderUpdated(*this, value_);
}

void wxSkinVSlider::ReleaseCapture() {
  if (HasCapture()) ReleaseMouse();
}

// The base handler is not called, so over_ stays false and slot 2 is not drawn as the track's over
// look.
void wxSkinVSlider::OnEnter(wxMouseEvent& /*event*/) {
  tarvix::SetCursorFeedback(false);
  SetCursor(wxCursor(wxCURSOR_ARROW));
  Refresh(false);
  pointer_inside_ = true;
}

void wxSkinVSlider::OnLeave(wxMouseEvent& /*event*/) {
  hover_thumb_ = false;
  ReleaseCapture();
  Refresh(false);
  tarvix::SetCursorFeedback(true);
}

void wxSkinVSlider::OnMotion(wxMouseEvent& event) {
  // Tested before the thumb's rectangle, so a drag goes on when the pointer outruns the thumb.
  if (HasCapture() && event.Dragging() && pointer_inside_) {
    hover_thumb_ = true;
    TakeValueAt(event.GetY());
  } else if (thumb_.Contains(event.GetPosition())) {
    hover_thumb_ = true;
    if (!HasCapture()) CaptureMouse();
  } else {
    hover_thumb_ = false;
    ReleaseCapture();
  }
  Refresh(false);
}

void wxSkinVSlider::OnLeftDown(wxMouseEvent& event) {
  // A release forgets that the pointer is inside; a new press on the slider starts a new drag.
  pointer_inside_ = true;
  event.Skip();
}

void wxSkinVSlider::OnLeftUp(wxMouseEvent& event) {
  pointer_inside_ = false;
  // Also serves a plain click on the track, where no capture was taken: the thumb jumps to the
  // pointer.
  TakeValueAt(event.GetY());
  Refresh(false);
}

void wxSkinVSlider::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
  // The capture is already gone here, so there is nothing to release.
  hover_thumb_ = false;
  Refresh(false);
}
