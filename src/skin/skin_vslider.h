#pragma once
// A vertical skinned slider from 0 at the top to a maximum at the bottom (the file list's scroll bar): slot 0 is
// the track, slot 1 the thumb, slot 2 the thumb under the pointer. Sends the toolkit's slider-updated event.
#include <wx/event.h>

#include "skin/skin_window.h"

class wxSkinVSlider : public wxSkinWindow {
 public:
  wxSkinVSlider(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxNO_BORDER, const wxString& name = "wxSkinVSlider");

  // A slider destroyed while it holds the mouse lets go of it first.
  ~wxSkinVSlider() override;

  int GetMax() const { return maximum_; }
  int GetValue() const { return value_; }
  // Stores without repainting.
  void SetMax(int maximum) { maximum_ = maximum; }
  // Ignored while the slider holds the mouse (the user is on its thumb); else stores and repaints.
  void SetValue(int value);

  // Where the thumb was drawn last; empty without a thumb image.
  const wxRect& GetThumbRect() const { return thumb_; }

  void DrawCustom(wxDC& dc) override;

 protected:
  // Slot 0's size, else 70 by 30.
  wxSize DoGetBestSize() const override;

 private:
  void TakeValueAt(int y);
  void ReleaseCapture();

  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  int maximum_;
  int value_ = 0;
  wxRect thumb_;
  bool hover_thumb_ = false;
  bool pointer_inside_ = false;

  wxDECLARE_EVENT_TABLE();
};
