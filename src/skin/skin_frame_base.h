#pragma once
// Common base of the skinned top-level windows: a borderless, shaped frame with a title bar rectangle, optional
// dragging by its surface, and the hooks that the program's frames override.
#include <wx/frame.h>

#include "skin/skin_defs.h"

class wxSkinFrameBase : public wxFrame {
 public:
  // The frame is created with the given style plus the shaped-frame flag.
  wxSkinFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name);

  // During a drag, just before the frame moves to new_position.
  virtual void OnSkinMove(const wxPoint& new_position, const wxPoint& grab_offset);
  // After each resize step, after the iconize box's default action and after a maximize toggle.
  virtual void OnSkinResize();
  // Close box pressed: asks the frame to close; its close handler may veto.
  virtual void OnCloseBox();
  // Iconize box pressed: iconizes the frame, then OnSkinResize.
  virtual void OnIconizeBox();
  // After the maximize box toggled the state, with the new state.
  virtual void OnMaximizeToggled(bool maximized);

  void SetMovable(bool movable) { movable_ = movable; }
  bool IsMovable() const { return movable_; }
  // Drag handle and title area, in client coordinates.
  void SetTitleBar(const wxRect& title_bar) { title_bar_ = title_bar; }
  const wxRect& GetTitleBar() const { return title_bar_; }
  void SetTitlePlacement(tarvix::SkinTitlePlacement placement) { title_placement_ = placement; }
  tarvix::SkinTitlePlacement GetTitlePlacement() const { return title_placement_; }

 protected:
  bool resizable_ = true;
  bool movable_ = false;
  tarvix::SkinTitlePlacement title_placement_ = tarvix::SkinTitlePlacement::Left;
  wxRect title_bar_;
};
