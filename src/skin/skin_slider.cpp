/*
 * Implements a horizontal slider, with drawing and event helpers that also serve other controls
 * and a vertical axis. Drawing records the thumb's rectangle, and OnMotion tests the pointer
 * against it to decide when to hold the mouse capture. With the capture held, dragging turns x
 * into a value; releasing the button either ends the drag or takes the clicked position. Changes
 * by mouse send wxEVT_SLIDER, while SetValue only stores and repaints.
 */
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

wxSize SliderBestSize(const wxSkinWindow& slider) {
  const wxImage& track = slider.GetNormalImage();
  return track.IsOk() ? track.GetSize() : wxSize(70, 30);
}

wxRect DrawSliderThumb(wxDC& dc, const wxSkinWindow& slider, int maximum, int value, bool hover,
                       wxOrientation axis) {
  // The image slots have special roles here: normal is the track, pressed is the thumb and over is
  // the hovered thumb.
  const wxImage& thumb = slider.GetPressedImage();
  // An empty rectangle contains no point, so a slider without a thumb image never captures the
  // mouse for a drag.
  if (!thumb.IsOk()) return wxRect();
  const bool vertical = axis == wxVERTICAL;
  const wxSize track = slider.GetClientSize();
  const int offset = tarvix::ThumbOffset(vertical ? track.y : track.x, maximum, value,
                                         vertical ? thumb.GetHeight() : thumb.GetWidth());
  const wxPoint at = vertical ? wxPoint(0, offset) : wxPoint(offset, 0);
  // Without an image of its own the hovered thumb keeps its normal look rather than vanishing.
  const wxImage& shown = hover && slider.GetOverImage().IsOk() ? slider.GetOverImage() : thumb;
  dc.DrawBitmap(wxBitmap(shown), at, false);
  // The size is that of the plain thumb, even when the hover image was drawn.
  return wxRect(at, thumb.GetSize());
}

wxSkinSlider::wxSkinSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos, const wxSize& size,
                           long style, const wxString& name)
    : wxSkinWindow(parent, id, pos, size, style, name, wxSkinKind::Slider), maximum_(maximum) {}

// wxWidgets requires a window to give up the mouse capture before it is destroyed.
wxSkinSlider::~wxSkinSlider() { ReleaseCapture(); }

void wxSkinSlider::SetValue(int value) {
  value_ = value;
  Refresh(false);
}

wxSize wxSkinSlider::DoGetBestSize() const { return SliderBestSize(*this); }

void wxSkinSlider::DrawCustom(wxDC& dc) { DrawThumb(dc); }

void wxSkinSlider::DrawThumb(wxDC& dc) {
  thumb_ = DrawSliderThumb(dc, *this, maximum_, value_, hover_thumb_, wxHORIZONTAL);
}

// The value is stored before the event goes out, so handlers see the new one. When x maps to no
// value nothing changes and no event is sent. Repainting is left to the caller.
bool wxSkinSlider::TakeValueAt(int x) {
  const std::optional<int> value = tarvix::ValueAtOffset(GetClientSize().x, maximum_, x);
  if (!value) return false;
  value_ = *value;
  SendSliderUpdated(*this, value_);
  return true;
}

void wxSkinSlider::ReleaseCapture() {
  // ReleaseMouse may be called only by the window that holds the capture.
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
  // A drag keeps the capture, so it goes on while the pointer is outside the window.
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
  // The capture is dropped before TakeValueAt sends its event, so handlers do not run with the
  // mouse still captured.
  ReleaseCapture();
  // A click on the track jumps there; the end of a drag does not move the thumb again.
  if (!dragging_ && wxRect(GetClientSize()).Contains(event.GetPosition())) TakeValueAt(event.GetX());
  hover_thumb_ = false;
  dragging_ = false;
  Refresh(false);
}

// The capture is already gone here, so it is not released again; only the drag state is reset.
void wxSkinSlider::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
  hover_thumb_ = false;
  dragging_ = false;
  Refresh(false);
}
