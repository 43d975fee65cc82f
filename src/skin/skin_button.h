#pragma once
// A skinned push button: draws its state image and a centred label, shows its pressed look while pressed and
// sends the toolkit's button-clicked event on release.
#include <optional>

#include "skin/button_labels.h"
#include "skin/skin_window.h"

class wxSkinButton : public wxSkinWindow {
 public:
  // Every "&" is removed from the label (skinned buttons have no mnemonics).
  wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
               const wxString& name = "wxSkinButton");

  // Sets the window text and repaints.
  void SetLabel(const wxString& label) override;
  // Draws the label where and as the look says, in the colour of the button's state; the label becomes the
  // catalog's text for the look's English text.
  void SetLabelLook(const wxSkinLabelLook& look);
  const std::optional<wxSkinLabelLook>& GetLabelLook() const { return look_; }
  // The label centred in the window (or placed by its look), grey while disabled.
  void DrawCustom(wxDC& dc) override;
  // Whether the pressed look is showing (between a press and the release or the pointer leaving).
  bool IsPressedLookShown() const { return pressed_look_; }

 protected:
  // The label's extent plus 6 each way in a fresh device context's font; without a label slot 0's size; else 10x10.
  wxSize DoGetBestSize() const override;
  const wxImage* StateImage() const override;

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);

  void DrawLabelWithLook(wxDC& dc, const wxString& label, const wxSkinLabelLook& look);

  bool pressed_look_ = false;
  std::optional<wxSkinLabelLook> look_;

  wxDECLARE_EVENT_TABLE();
};
