#pragma once
// Base of the skinned controls: a plain toolkit child window that draws itself from up to four images.
#include <wx/image.h>
#include <wx/window.h>

#include <array>

#include "skin/skin_kind.h"

class wxSkinWindow : public wxWindow {
 public:
  // The four image slots; what each shows depends on the control (a slider's slot 1 is its thumb).
  enum Slot { kNormal = 0, kPressed = 1, kOver = 2, kDisabled = 3, kSlotCount = 4 };

  // Creates the window and gives it the skin's default look for its kind.
  wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name, wxSkinKind kind);

  wxSkinKind GetSkinKind() const { return kind_; }

  // Slot setters do not repaint; whoever sets images repaints.
  void SetSlotImage(int slot, const wxImage& image);
  const wxImage& GetSlotImage(int slot) const;
  void SetNormalImage(const wxImage& image) { SetSlotImage(kNormal, image); }
  void SetPressedImage(const wxImage& image) { SetSlotImage(kPressed, image); }
  void SetOverImage(const wxImage& image) { SetSlotImage(kOver, image); }
  void SetDisabledImage(const wxImage& image) { SetSlotImage(kDisabled, image); }
  const wxImage& GetNormalImage() const { return GetSlotImage(kNormal); }
  const wxImage& GetPressedImage() const { return GetSlotImage(kPressed); }
  const wxImage& GetOverImage() const { return GetSlotImage(kOver); }
  const wxImage& GetDisabledImage() const { return GetSlotImage(kDisabled); }

 protected:
  std::array<wxImage, kSlotCount> images_;

 private:
  const wxSkinKind kind_;
};
