#include "skin/skin_frame_base.h"

wxSkinFrameBase::wxSkinFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style | wxFRAME_SHAPED, name) {}

void wxSkinFrameBase::OnSkinMove(const wxPoint&, const wxPoint&) {}

void wxSkinFrameBase::OnSkinResize() {}

void wxSkinFrameBase::OnCloseBox() { Close(false); }

void wxSkinFrameBase::OnIconizeBox() {
  Iconize(true);
  OnSkinResize();
}

void wxSkinFrameBase::OnMaximizeToggled(bool) {}
