/*
 * Turns mouse and command events of a shaped frame into drags, resizes and box actions. A left
 * press on the title bar, or anywhere on a movable frame, captures the mouse and stores the grab
 * offset; a resizable frame also picks its resize mode there. Captured motion then resizes or,
 * with no mode set, moves the frame, until the release or a lost capture ends it. Box buttons and
 * the title-bar menu send the same command ids, so both reach the same handlers and through them
 * the virtual hooks.
 */
#include "skin/skin_frame_base.h"

#include <wx/cursor.h>
#include <wx/menu.h>
#include <wx/region.h>

#include <algorithm>

#include "skin/cursor_feedback.h"
#include "skin/skin_button.h"
#include "skin/skin_shape_region.h"

// clang-format off
wxBEGIN_EVENT_TABLE(wxSkinFrameBase, wxFrame)
  EVT_ERASE_BACKGROUND(wxSkinFrameBase::OnEraseBackground)
  EVT_LEFT_DOWN(wxSkinFrameBase::OnLeftDown)
  EVT_RIGHT_DOWN(wxSkinFrameBase::OnRightDown)
  EVT_LEFT_UP(wxSkinFrameBase::OnLeftUp)
  EVT_MOTION(wxSkinFrameBase::OnMotion)
  EVT_MOUSE_CAPTURE_LOST(wxSkinFrameBase::OnCaptureLost)
  EVT_MENU(wxSkinFrameBase::kCloseBoxId, wxSkinFrameBase::OnCloseCommand)
  EVT_BUTTON(wxSkinFrameBase::kCloseBoxId, wxSkinFrameBase::OnCloseCommand)
  EVT_MENU(wxSkinFrameBase::kIconizeBoxId, wxSkinFrameBase::OnIconizeCommand)
  EVT_BUTTON(wxSkinFrameBase::kIconizeBoxId, wxSkinFrameBase::OnIconizeCommand)
  EVT_MENU(wxSkinFrameBase::kMaximizeBoxId, wxSkinFrameBase::OnMaximizeCommand)
  EVT_BUTTON(wxSkinFrameBase::kMaximizeBoxId, wxSkinFrameBase::OnMaximizeCommand)
  EVT_MENU(wxSkinFrameBase::kRestoreId, wxSkinFrameBase::OnRestoreCommand)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Indexed by Box, so the entries must keep the enum's order of close, iconize, maximize, which is
// not the numeric order of the ids.
constexpr wxWindowID kBoxIds[] = {wxSkinFrameBase::kCloseBoxId, wxSkinFrameBase::kIconizeBoxId,
                                  wxSkinFrameBase::kMaximizeBoxId};

wxStockCursor StockCursorOf(tarvix::FrameCursor cursor) {
  switch (cursor) {
    case tarvix::FrameCursor::SizeCorner: return wxCURSOR_SIZENWSE;
    case tarvix::FrameCursor::SizeRightEdge: return wxCURSOR_SIZEWE;
    case tarvix::FrameCursor::SizeBottomEdge: return wxCURSOR_SIZENS;
    case tarvix::FrameCursor::Default: break;
  }
  return wxCURSOR_NONE;
}

}  // namespace

// SetShape needs a window created with wxFRAME_SHAPED, so the flag is added to whatever style the
// caller gives.
wxSkinFrameBase::wxSkinFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style | wxFRAME_SHAPED, name) {}

wxSkinFrameBase::~wxSkinFrameBase() {
  // A window must not be destroyed while it still holds the mouse capture, as it would when the
  // frame goes away in mid-drag.
  if (HasCapture()) ReleaseMouse();
}

void wxSkinFrameBase::OnSkinDragStart() {}

void wxSkinFrameBase::OnSkinMove(const wxPoint&, const wxPoint&) {}

void wxSkinFrameBase::OnSkinResize() {}

void wxSkinFrameBase::OnCloseBox() { Close(false); }

void wxSkinFrameBase::OnIconizeBox() {
  Iconize(true);
  OnSkinResize();
}

void wxSkinFrameBase::OnMaximizeToggled(bool) {}

void wxSkinFrameBase::ToggleMaximize() {
  // Maximizing is the window manager's work and may finish later, so the hook gets the state asked for.
  const bool maximize = !IsMaximized();
  if (maximize) {
    before_maximized_ = tarvix::Maximize(*this);
    maximized_by_hand_ = before_maximized_.by_hand;
  } else {
    tarvix::Unmaximize(*this, before_maximized_);
    maximized_by_hand_ = false;
  }
  // The saved state and the by-hand flag are settled before the hooks run, so an override that
  // calls IsMaximized sees the by-hand state already updated.
  OnSkinResize();
  OnMaximizeToggled(maximize);
}

bool wxSkinFrameBase::IsMaximized() const { return maximized_by_hand_ || wxFrame::IsMaximized(); }

void wxSkinFrameBase::SetTitle(const wxString& title) {
  wxFrame::SetTitle(title);
  Refresh();
}

void wxSkinFrameBase::SetBox(Box box, const wxPoint& position, const wxImage& normal) {
  // A weak reference, because the toolkit deletes child windows: it turns null when the button is
  // destroyed, and the next valid image then creates a new one.
  wxWeakRef<wxSkinButton>& button = boxes_[box];
  if (!normal.IsOk()) {
    if (button) button->Destroy();
    button = nullptr;
    return;
  }
  if (!button) {
    button = new wxSkinButton(this, kBoxIds[box], wxEmptyString, position, normal.GetSize(), wxNO_BORDER,
                              "wxSkinButton");
  } else {
    button->SetSize(wxRect(position, normal.GetSize()));
  }
  button->SetNormalImage(normal);
  button->Refresh();
}

void wxSkinFrameBase::SetBoxOver(Box box, const wxImage& image) {
  if (wxSkinButton* button = boxes_[box]) button->SetOverImage(image);
}

void wxSkinFrameBase::SetBoxPressed(Box box, const wxImage& image) {
  if (wxSkinButton* button = boxes_[box]) button->SetPressedImage(image);
}

wxSkinButton* wxSkinFrameBase::GetBox(Box box) const { return boxes_[box]; }

void wxSkinFrameBase::SetShapeFromImage(const wxImage& image) {
  if (!image.IsOk()) {
    SetShape(wxRegion());
    return;
  }
  // wxImage shares its data until written to, so the conversion changes only this copy and the
  // caller's image keeps its alpha channel.
  wxImage masked = image;
  if (masked.HasAlpha() && !masked.HasMask()) masked.ConvertAlphaToMask(wxIMAGE_ALPHA_THRESHOLD);
  SetShape(RegionFromImageMask(masked));
}

bool wxSkinFrameBase::Layout() { return GetSizer() ? wxWindow::Layout() : false; }

void wxSkinFrameBase::OnEraseBackground(wxEraseEvent&) {}

void wxSkinFrameBase::OnLeftDown(wxMouseEvent& event) {
  const wxPoint point = event.GetPosition();
  if (movable_ || title_bar_.Contains(point)) {
    if (!HasCapture()) CaptureMouse();
    // The screen's own position: the toolkit's copy can miss where a window manager placed the frame.
    grab_offset_ = ClientToScreen(point) - GetScreenPosition();
    OnSkinDragStart();
  }
  if (resizable_) {
    const wxSize client = GetClientSize();
    resize_mode_ = tarvix::ResizeModeAtPress(client.x, client.y, point.x, point.y);
  }
}

void wxSkinFrameBase::OnMotion(wxMouseEvent& event) {
  const wxPoint point = event.GetPosition();
  if (resizable_) {
    const wxSize client = GetClientSize();
    ShowFeedbackCursor(tarvix::IsCursorFeedbackEnabled() ? tarvix::CursorAt(client.x, client.y, point.x, point.y)
                                                          : tarvix::FrameCursor::Default);
  }
  if (!HasCapture() || !event.Dragging() || !event.LeftIsDown()) return;
  // Sizes below 1 pixel are not windows; the toolkit also reads -1 as "keep".
  const int x = std::max(1, point.x);
  const int y = std::max(1, point.y);
  switch (resize_mode_) {
    case tarvix::FrameResizeMode::Corner:
      SetSize(x, y);
      OnSkinResize();
      break;
    case tarvix::FrameResizeMode::RightEdge:
      SetClientSize(x, GetClientSize().y);
      OnSkinResize();
      break;
    case tarvix::FrameResizeMode::BottomEdge:
      SetClientSize(GetClientSize().x, y);
      OnSkinResize();
      break;
    case tarvix::FrameResizeMode::None:
      DragTo(point);
      break;
  }
  // Repaints at once instead of when the event queue is next idle, so the picture keeps up with
  // the pointer.
  Update();
}

void wxSkinFrameBase::DragTo(const wxPoint& client_point) {
  // Working in screen coordinates keeps the grabbed point under the pointer although the client
  // origin moves with the frame. With the frame at (100, 50), no border and a press at (20, 10),
  // the offset is (20, 10); motion to client (25, 12) is screen (125, 62), so the frame goes to
  // (105, 52).
  const wxPoint position = ClientToScreen(client_point) - grab_offset_;
  OnSkinMove(position, grab_offset_);
  Move(position);
}

void wxSkinFrameBase::ShowFeedbackCursor(tarvix::FrameCursor cursor) {
  // Motion events come in quick succession, so the window's cursor is touched only when the zone
  // under the pointer changes.
  if (cursor == feedback_cursor_) return;
  feedback_cursor_ = cursor;
  SetCursor(cursor == tarvix::FrameCursor::Default ? wxNullCursor : wxCursor(StockCursorOf(cursor)));
}

void wxSkinFrameBase::OnLeftUp(wxMouseEvent&) {
  if (resize_mode_ != tarvix::FrameResizeMode::None) {
    resize_mode_ = tarvix::FrameResizeMode::None;
    Refresh();
  }
  if (HasCapture()) ReleaseMouse();
}

// The capture is already gone here, so only the resize mode is reset; calling ReleaseMouse as
// OnLeftUp does would be an error.
void wxSkinFrameBase::OnCaptureLost(wxMouseCaptureLostEvent&) { resize_mode_ = tarvix::FrameResizeMode::None; }

void wxSkinFrameBase::OnRightDown(wxMouseEvent& event) {
  if (title_bar_.Contains(event.GetPosition())) ShowSystemMenu(event.GetPosition());
}

void wxSkinFrameBase::ShowSystemMenu(const wxPoint& client_point) {
  wxMenu* menu = CreateSystemMenu();
  // The chosen command comes back to this frame as a menu event with the box's id.
  PopupMenu(menu, client_point);
  // PopupMenu returns once the menu is dismissed and does not take ownership of it.
  delete menu;
}

wxMenu* wxSkinFrameBase::CreateSystemMenu() const {
  auto* menu = new wxMenu;
  const bool maximized = IsMaximized();
  menu->Append(kRestoreId, _("&Restore"))->Enable(maximized);
  menu->Append(kIconizeBoxId, _("Mi&nimize"));
  menu->Append(kMaximizeBoxId, _("Ma&ximize"))->Enable(!maximized);
  menu->AppendSeparator();
  menu->Append(kCloseBoxId, _("&Close"));
  return menu;
}

void wxSkinFrameBase::OnCloseCommand(wxCommandEvent&) { OnCloseBox(); }

void wxSkinFrameBase::OnIconizeCommand(wxCommandEvent&) { OnIconizeBox(); }

void wxSkinFrameBase::OnMaximizeCommand(wxCommandEvent&) { ToggleMaximize(); }

void wxSkinFrameBase::OnRestoreCommand(wxCommandEvent&) {
  // ToggleMaximize would maximize a frame in its normal state, so a restore command has to check
  // first.
  if (IsMaximized()) ToggleMaximize();
}
