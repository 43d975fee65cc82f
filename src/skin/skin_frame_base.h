#pragma once
// Common base of the skinned top-level windows: a borderless, shaped frame with a title bar rectangle, its own
// close, iconize and maximize boxes, dragging by its title bar (or its whole surface when movable), resizing by its
// bottom-right corner and its right and bottom edges, a title-bar menu, and the hooks the program's frames override.
#include <wx/frame.h>
#include <wx/weakref.h>

#include <array>

#include "platform/window_states.h"
#include "skin/frame_geometry.h"
#include "skin/skin_defs.h"

class wxSkinButton;
class wxMenu;

class wxSkinFrameBase : public wxFrame {
 public:
  // The boxes and the ids their clicks and menu commands carry (the toolkit's frame command ids).
  enum Box { kCloseBox, kIconizeBox, kMaximizeBox, kBoxCount };
  static constexpr wxWindowID kCloseBoxId = wxID_CLOSE_FRAME;        // 5201
  static constexpr wxWindowID kMaximizeBoxId = wxID_MAXIMIZE_FRAME;  // 5204
  static constexpr wxWindowID kIconizeBoxId = wxID_ICONIZE_FRAME;    // 5205
  static constexpr wxWindowID kRestoreId = wxID_RESTORE_FRAME;       // 5206, title-bar menu only

  // The frame is created with the given style plus the shaped-frame flag.
  wxSkinFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name);
  ~wxSkinFrameBase() override;

  // A press that may start a drag of the frame, before its first step.
  virtual void OnSkinDragStart();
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

  // Maximizes the frame when it is not maximized, else restores it to its earlier place and size; then OnSkinResize
  // and OnMaximizeToggled. Frames of fixed size are maximized too, also without a window manager.
  void ToggleMaximize();
  // Maximized by the window manager, or by the frame itself where there is none.
  bool IsMaximized() const override;

  // The title is drawn by the frame itself, so setting it repaints.
  void SetTitle(const wxString& title) override;

  // A box exists while it has a valid normal image: the first valid image creates it (a skinned button of the box's
  // id and the image's size at position), later ones move and resize it, an invalid one destroys it.
  void SetBox(Box box, const wxPoint& position, const wxImage& normal);
  // Over and pressed looks of an existing box; nothing when the box does not exist.
  void SetBoxOver(Box box, const wxImage& image);
  void SetBoxPressed(Box box, const wxImage& image);
  wxSkinButton* GetBox(Box box) const;
  void SetCloseBox(const wxPoint& position, const wxImage& normal) { SetBox(kCloseBox, position, normal); }
  void SetIconizeBox(const wxPoint& position, const wxImage& normal) { SetBox(kIconizeBox, position, normal); }
  void SetMaximizeBox(const wxPoint& position, const wxImage& normal) { SetBox(kMaximizeBox, position, normal); }
  void SetCloseBoxOver(const wxImage& image) { SetBoxOver(kCloseBox, image); }
  void SetIconizeBoxOver(const wxImage& image) { SetBoxOver(kIconizeBox, image); }
  void SetMaximizeBoxOver(const wxImage& image) { SetBoxOver(kMaximizeBox, image); }
  void SetCloseBoxPressed(const wxImage& image) { SetBoxPressed(kCloseBox, image); }
  void SetIconizeBoxPressed(const wxImage& image) { SetBoxPressed(kIconizeBox, image); }
  void SetMaximizeBoxPressed(const wxImage& image) { SetBoxPressed(kMaximizeBox, image); }

  // The window's shape from the image's mask (an alpha channel without a mask becomes one first; no mask: the
  // whole rectangle).
  void SetShapeFromImage(const wxImage& image);

  void SetMovable(bool movable) { movable_ = movable; }
  bool IsMovable() const { return movable_; }
  void SetResizable(bool resizable) { resizable_ = resizable; }
  bool IsResizable() const { return resizable_; }
  // Drag handle, menu area and title area, in client coordinates.
  void SetTitleBar(const wxRect& title_bar) { title_bar_ = title_bar; }
  const wxRect& GetTitleBar() const { return title_bar_; }
  void SetTitlePlacement(tarvix::SkinTitlePlacement placement) { title_placement_ = placement; }
  tarvix::SkinTitlePlacement GetTitlePlacement() const { return title_placement_; }

  // What a left press started (cleared by the release) and the sizing cursor the pointer last showed.
  tarvix::FrameResizeMode GetResizeMode() const { return resize_mode_; }
  tarvix::FrameCursor GetFeedbackCursor() const { return feedback_cursor_; }

  // Without a sizer the frame arranges nothing itself: a lone child (such as a box) is never stretched over it.
  bool Layout() override;

 protected:
  // Shows the title-bar menu at a point of the client area (GTK gives frames no system menu).
  virtual void ShowSystemMenu(const wxPoint& client_point);
  // The title-bar menu: restore, minimise, maximise, close; its commands are those of the boxes.
  wxMenu* CreateSystemMenu() const;

  bool resizable_ = true;
  bool movable_ = false;
  tarvix::SkinTitlePlacement title_placement_ = tarvix::SkinTitlePlacement::Left;
  wxRect title_bar_;
  tarvix::FrameResizeMode resize_mode_ = tarvix::FrameResizeMode::None;
  wxPoint grab_offset_;

 private:
  void OnEraseBackground(wxEraseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnCloseCommand(wxCommandEvent& event);
  void OnIconizeCommand(wxCommandEvent& event);
  void OnMaximizeCommand(wxCommandEvent& event);
  void OnRestoreCommand(wxCommandEvent& event);
  void ShowFeedbackCursor(tarvix::FrameCursor cursor);
  void DragTo(const wxPoint& client_point);

  std::array<wxWeakRef<wxSkinButton>, kBoxCount> boxes_;
  tarvix::SavedWindowState before_maximized_;
  bool maximized_by_hand_ = false;
  tarvix::FrameCursor feedback_cursor_ = tarvix::FrameCursor::Default;

  wxDECLARE_EVENT_TABLE();
};
