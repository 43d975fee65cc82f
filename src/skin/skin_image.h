#pragma once
// A control that shows one picture (slot 0) stretched to its size, whatever its state; for fixed pictures such as
// the speed unit and the G-sensor background.
#include "skin/skin_tool.h"
#include "skin/skin_window.h"

class wxSkinImage : public wxSkinWindow, public wxSkinTool {
 public:
  // The label, without its "&" characters, becomes the window text; it is not drawn.
  wxSkinImage(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxNO_BORDER, const wxString& name = "wxSkinImage");

  void DrawCustom(wxDC& dc) override;
};
