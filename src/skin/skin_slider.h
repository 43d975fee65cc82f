#pragma once
// A horizontal skinned slider from 0 to a maximum: slot 0 is the track, slot 1 the thumb, slot 2 the thumb while
// it is dragged. Dragging the thumb or clicking the track sends the toolkit's slider-updated event with the value.
#include <wx/event.h>

#include "skin/skin_window.h"

class wxSkinSlider : public wxSkinWindow {
 public:
  wxSkinSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxNO_BORDER, const wxString& name = "wxSkinSlider");

  // A slider destroyed while it holds the mouse lets go of it first.
  ~wxSkinSlider() override;

  int GetMax() const { return maximum_; }
  int GetValue() const { return value_; }
  // Stores without repainting; sends no event.
  void SetMax(int maximum) { maximum_ = maximum; }
  // Stores and repaints; sends no event.
  void SetValue(int value);

  bool IsDragging() const { return dragging_; }
  // Where the thumb was drawn last; empty without a thumb image.
  const wxRect& GetThumbRect() const { return thumb_; }

  // Draws the thumb over the track.
  void DrawCustom(wxDC& dc) override;

 protected:
  // Slot 0's size, else 70 by 30.
  wxSize DoGetBestSize() const override;
  void DrawThumb(wxDC& dc);

 private:
  // Takes the value under the pointer and reports it; false when there is no track to read it from.
  bool TakeValueAt(int x);
  void ReleaseCapture();

  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  int maximum_;
  int value_ = 0;
  wxRect thumb_;
  bool hover_thumb_ = false;
  bool dragging_ = false;

  wxDECLARE_EVENT_TABLE();
};

// What the horizontal and vertical sliders share.
// Sends the toolkit's slider-updated command event from a control, with the value, through its own handlers so
// that it reaches the parent's event table.
void SendSliderUpdated(wxWindow& control, int value);
// Slot 0's size, else 70 by 30.
wxSize SliderBestSize(const wxSkinWindow& slider);
// Draws the thumb (slot 1; slot 2 while hovered, when there is one) without its mask at the place the value gives
// along the axis, and returns the rectangle it covers: empty without a thumb image.
wxRect DrawSliderThumb(wxDC& dc, const wxSkinWindow& slider, int maximum, int value, bool hover,
                       wxOrientation axis);
