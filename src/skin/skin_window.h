#pragma once
// Base of the skinned controls: a plain toolkit child window that draws itself from up to four images and lets a
// subclass draw its label, thumb or fill on top.
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/region.h>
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
  // The slot's image rendered at `scale` device pixels to a pixel, drawn instead of it on such a screen; the slot's
  // own image stays the control's size and shape. Setting the slot's image drops it.
  void SetSlotFineImage(int slot, const wxImage& image, int scale);
  const wxImage& GetSlotImage(int slot) const;
  void SetNormalImage(const wxImage& image) { SetSlotImage(kNormal, image); }
  void SetPressedImage(const wxImage& image) { SetSlotImage(kPressed, image); }
  void SetOverImage(const wxImage& image) { SetSlotImage(kOver, image); }
  void SetDisabledImage(const wxImage& image) { SetSlotImage(kDisabled, image); }
  const wxImage& GetNormalImage() const { return GetSlotImage(kNormal); }
  const wxImage& GetPressedImage() const { return GetSlotImage(kPressed); }
  const wxImage& GetOverImage() const { return GetSlotImage(kOver); }
  const wxImage& GetDisabledImage() const { return GetSlotImage(kDisabled); }

  // The control's shape. GTK cannot cut a child window to a region, so the shape clips everything the control
  // draws instead: outside it the parent shows through. An empty region removes the shape.
  void SetShape(const wxRegion& region);
  // The region of the bitmap's mask (the whole bitmap without one).
  void SetShape(const wxBitmap& bitmap);
  // The region of the image's mask (the whole image without one).
  void SetShape(const wxImage& image);
  const wxRegion& GetShape() const { return shape_; }

  // Whether the pointer is over the control.
  bool IsOver() const { return over_; }

  // Draws the control as its paint does (state image, then DrawCustom), clipped to its shape; also used to render
  // a control into a bitmap.
  void Render(wxDC& dc);
  // Drawn at the end of every paint, on top of the state image: a label, a thumb, a fill.
  virtual void DrawCustom(wxDC& dc) = 0;

  // Draws an image stretched to size at (0, 0), through its mask when asked.
  static void DrawStretched(wxDC& dc, const wxImage& image, const wxSize& size, bool use_mask);
  // The same from a fine image of `scale` device pixels to a pixel (when it is ok and the screen has them).
  static void DrawStretched(wxDC& dc, const wxImage& image, const wxImage& fine, int scale, const wxSize& size,
                            bool use_mask);

 protected:
  // The image drawn under DrawCustom: the over look while the pointer is over an enabled control, else the normal
  // look while enabled, else the disabled look; nullptr when there is none to draw.
  virtual const wxImage* StateImage() const;
  // Slot 0's size; the toolkit's own choice without it.
  wxSize DoGetBestSize() const override;

  // Handlers of the family; a subclass that handles one of these events itself calls them when it wants this too.
  void OnEraseBackground(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEnterWindow(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);

  std::array<wxImage, kSlotCount> images_;
  std::array<wxImage, kSlotCount> fine_images_;
  int fine_scale_ = 1;
  // The fine image of the slot StateImage() gives, when there is one.
  const wxImage& FineOf(const wxImage* state_image) const;
  bool over_ = false;

 private:
  void ShapeFromNormalImage();

  const wxSkinKind kind_;
  wxRegion shape_;

  wxDECLARE_EVENT_TABLE();
};
