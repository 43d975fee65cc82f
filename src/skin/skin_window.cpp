#include "skin/skin_window.h"

#include "skin/skin_manager.h"

wxSkinWindow::wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxSkinKind kind)
    : wxWindow(parent, id, pos, size, style, name), kind_(kind) {
  wxSkinManager::Get()->ApplyDefaultSkin(this);
}

void wxSkinWindow::SetSlotImage(int slot, const wxImage& image) {
  if (slot >= 0 && slot < kSlotCount) images_[slot] = image;
}

const wxImage& wxSkinWindow::GetSlotImage(int slot) const {
  static const wxImage kNone;
  return (slot >= 0 && slot < kSlotCount) ? images_[slot] : kNone;
}
