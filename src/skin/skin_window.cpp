/*
 * Paints a skinned child window from its slot images and keeps the pointer state and shape that
 * decide the look. A paint event goes through Render, which clips to the shape, stretches the
 * image StateImage picks over the whole window and then lets DrawCustom draw on top. Entering and
 * leaving flip the flag StateImage reads. A resize rebuilds the shape from the normal image,
 * replacing one set through SetShape.
 */
#include "skin/skin_window.h"

#include <wx/cursor.h>
#include <wx/dcbuffer.h>

#include "skin/cursor_feedback.h"
#include "skin/skin_manager.h"
#include "skin/skin_shape_region.h"

// clang-format off
wxBEGIN_EVENT_TABLE(wxSkinWindow, wxWindow)
  EVT_ERASE_BACKGROUND(wxSkinWindow::OnEraseBackground)
  EVT_PAINT(wxSkinWindow::OnPaint)
  EVT_SIZE(wxSkinWindow::OnSize)
  EVT_ENTER_WINDOW(wxSkinWindow::OnEnterWindow)
  EVT_LEAVE_WINDOW(wxSkinWindow::OnLeaveWindow)
wxEND_EVENT_TABLE()
// clang-format on

wxSkinWindow::wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxSkinKind kind)
    : wxWindow(parent, id, pos, size, style, name), kind_(kind) {
  // Everything is painted by the control; what it leaves unpainted shows the parent.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The subclass part is not constructed yet, so virtual calls made on the window from here reach
  // this class's versions, and DrawCustom has none to reach.
  wxSkinManager::Get()->ApplyDefaultSkin(this);
}

void wxSkinWindow::SetSlotImage(int slot, const wxImage& image) {
  if (slot < 0 || slot >= kSlotCount) return;
  images_[slot] = image;
  // The fine image belongs to the picture just replaced, so a caller sets the slot's image first
  // and its fine image after.
  fine_images_[slot] = wxImage();
}

void wxSkinWindow::SetSlotFineImage(int slot, const wxImage& image, int scale) {
  if (slot < 0 || slot >= kSlotCount || scale <= 1) return;
  fine_images_[slot] = image;
  // One scale serves all slots, so the fine images of a control must share it.
  fine_scale_ = scale;
}

const wxImage& wxSkinWindow::FineOf(const wxImage* state_image) const {
  static const wxImage kNone;
  // Matches by address, not content: a pointer from outside the slots, or nullptr, gives the null
  // image, and drawing falls back to the ordinary picture.
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (state_image == &images_[slot]) return fine_images_[slot];
  return kNone;
}

const wxImage& wxSkinWindow::GetSlotImage(int slot) const {
  static const wxImage kNone;
  return (slot >= 0 && slot < kSlotCount) ? images_[slot] : kNone;
}

void wxSkinWindow::SetShape(const wxRegion& region) {
  shape_ = region;
  Refresh();
}

void wxSkinWindow::SetShape(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) {
    SetShape(wxRegion());
    return;
  }
  SetShape(wxRegion(bitmap));
}

void wxSkinWindow::SetShape(const wxImage& image) { SetShape(RegionFromImageMask(image)); }

void wxSkinWindow::DrawStretched(wxDC& dc, const wxImage& image, const wxSize& size, bool use_mask) {
  if (!image.IsOk() || size.x <= 0 || size.y <= 0) return;
  // Nearest-neighbour scaling keeps the mask colour exact.
  const wxImage scaled = image.GetSize() == size ? image : image.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
  dc.DrawBitmap(wxBitmap(scaled), 0, 0, use_mask);
}

void wxSkinWindow::DrawStretched(wxDC& dc, const wxImage& image, const wxImage& fine, int scale, const wxSize& size,
                                 bool use_mask) {
  const wxWindow* window = dc.GetWindow();
  const double device_scale = window ? window->GetContentScaleFactor() : 1.0;
  // With a scale of 2, a screen factor of 1.5 takes the ordinary image, while 2 or 3 takes the
  // fine one.
  if (!fine.IsOk() || scale <= 1 || device_scale < scale || size.x <= 0 || size.y <= 0) {
    DrawStretched(dc, image, size, use_mask);
    return;
  }
  // A 70 by 30 control at scale 2 needs 140 by 60 pixels; the bitmap's scale factor brings it back
  // to 70 by 30 when drawn.
  const wxSize device(size.x * scale, size.y * scale);
  const wxImage scaled = fine.GetSize() == device ? fine : fine.Scale(device.x, device.y, wxIMAGE_QUALITY_NORMAL);
  dc.DrawBitmap(wxBitmap(scaled, wxBITMAP_SCREEN_DEPTH, scale), 0, 0, use_mask);
}

const wxImage* wxSkinWindow::StateImage() const {
  // A disabled control shows its disabled look even when the pointer was over it as it was disabled.
  if (over_ && IsEnabled() && images_[kOver].IsOk()) return &images_[kOver];
  if (IsEnabled() && images_[kNormal].IsOk()) return &images_[kNormal];
  // Also reached by an enabled control that has no normal image.
  if (images_[kDisabled].IsOk()) return &images_[kDisabled];
  return nullptr;
}

void wxSkinWindow::Render(wxDC& dc) {
  // An empty shape means no clipping, not that everything is hidden.
  if (!shape_.IsEmpty()) dc.SetDeviceClippingRegion(shape_);
  if (const wxImage* image = StateImage()) DrawStretched(dc, *image, FineOf(image), fine_scale_, GetSize(), true);
  DrawCustom(dc);
  dc.DestroyClippingRegion();
}

wxSize wxSkinWindow::DoGetBestSize() const {
  if (images_[kNormal].IsOk()) return images_[kNormal].GetSize();
  return wxWindow::DoGetBestSize();
}

void wxSkinWindow::OnEraseBackground(wxEraseEvent&) {}

void wxSkinWindow::OnPaint(wxPaintEvent&) {
  // GTK double-buffers windows itself; a shared buffer there would show stale pixels where a mask leaves gaps.
  wxAutoBufferedPaintDC dc(this);
  Render(dc);
}

void wxSkinWindow::OnSize(wxSizeEvent& event) {
  ShapeFromNormalImage();
  event.Skip();
}

// Without a normal image or a positive size the previous shape stays.
void wxSkinWindow::ShapeFromNormalImage() {
  const wxSize size = GetSize();
  const wxImage& normal = images_[kNormal];
  if (!normal.IsOk() || size.x <= 0 || size.y <= 0) return;
  // One pixel more than the window each way, so that the region covers the right and bottom edges.
  SetShape(normal.Scale(size.x + 1, size.y + 1, wxIMAGE_QUALITY_NORMAL));
}

void wxSkinWindow::OnEnterWindow(wxMouseEvent&) {
  tarvix::SetCursorFeedback(false);
  SetCursor(*wxSTANDARD_CURSOR);
  over_ = true;
  // Without an over image the state image is the same as before, so no repaint is needed.
  if (images_[kOver].IsOk()) Refresh();
}

void wxSkinWindow::OnLeaveWindow(wxMouseEvent&) {
  tarvix::SetCursorFeedback(true);
  over_ = false;
  Refresh();
}
