#pragma once
// A skinned frame whose background is composed from nine slice images at every size; every window of the program
// is one.
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>

#include <array>
#include <vector>

#include "skin/button_labels.h"
#include "skin/skin_defs.h"
#include "skin/skin_frame_base.h"

class wxSkinManager;
class wxSizer;
class wxSizerItem;

class wxSkinFrame : public wxSkinFrameBase {
 public:
  // An invalid background gives a 1 by 1 frame; the program's frames get their real look from ApplyFrameDef.
  wxSkinFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background = wxImage(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));

  // Gives the frame the look of a Frame entry of the skin: slices, boxes and their anchors, title bar, font,
  // natural size and the layout file's arrangement. The engine's ApplySkin calls it for a frame registered under
  // the entry's name; images and the layout file are read through the engine.
  virtual void ApplyFrameDef(const wxSkinFrameDef& def, wxSkinManager& engine);

  // Slices keep an alpha channel only as a mask (alpha below 128 transparent). They take effect at the next size.
  void SetSlice(tarvix::SkinSlice slice, const wxImage& image);
  // The slice rendered at `scale` device pixels to a pixel, drawn on such a screen; SetSlice drops it.
  void SetFineSlice(tarvix::SkinSlice slice, const wxImage& image, int scale);
  const wxImage& GetSlice(tarvix::SkinSlice slice) const { return slices_[slice]; }
  void SetTop(const wxImage& image) { SetSlice(tarvix::kSliceTop, image); }
  void SetTopLeft(const wxImage& image) { SetSlice(tarvix::kSliceTopLeft, image); }
  void SetTopRight(const wxImage& image) { SetSlice(tarvix::kSliceTopRight, image); }
  void SetBottom(const wxImage& image) { SetSlice(tarvix::kSliceBottom, image); }
  void SetBottomLeft(const wxImage& image) { SetSlice(tarvix::kSliceBottomLeft, image); }
  void SetBottomRight(const wxImage& image) { SetSlice(tarvix::kSliceBottomRight, image); }
  void SetLeft(const wxImage& image) { SetSlice(tarvix::kSliceLeft, image); }
  void SetRight(const wxImage& image) { SetSlice(tarvix::kSliceRight, image); }
  void SetBody(const wxImage& image) { SetSlice(tarvix::kSliceBody, image); }

  // How a box follows the frame's width; "top" boxes keep their distance from the right end of the top edge.
  void SetBoxAnchor(Box box, tarvix::SkinBoxAnchor anchor) { anchors_[box] = anchor; }
  tarvix::SkinBoxAnchor GetBoxAnchor(Box box) const { return anchors_[box]; }

  // The size the slices make up: width top-left + top + top-right, height top-left + bottom + left.
  wxSize GetNaturalSize() const;

  // Words drawn over the background in the user's language (the catalog's text of each look's English text).
  void SetWords(const std::vector<wxSkinLabelLook>& words) { words_ = words; }

  void ShowTitle(bool show) { show_title_ = show; }
  bool IsTitleShown() const { return show_title_; }
  // The composed background (also the source of the window's shape); masked by the transparency colour.
  const wxImage& GetBackground() const { return background_; }

  // Composes the background for a client size from the slices; false, keeping the current background, unless all
  // eight border slices are there. Also places the title bar and the boxes anchored to the top edge.
  bool ComposeBackground(const wxSize& client_size);
  // Draws what the frame's paint shows: the background through its mask, then the title.
  void DrawFrame(wxDC& dc);

  // Puts the sizer inside the border slices (spacers of their widths and heights around it) and makes that the
  // frame's sizer; false, and the caller keeps the sizer, unless all eight border slices are there.
  bool SetClientSizer(wxSizer* sizer);
  // Resizes the spacers around the client sizer to the current slices and lays the frame out again.
  void UpdateClientSizer();

 protected:
  virtual void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  std::array<wxImage, tarvix::kSliceCount> slices_;
  wxImage background_;
  bool show_title_ = true;

 private:
  bool HasBorderSlices() const;
  void PlaceTopAnchoredBoxes(int top_middle);
  void ApplyLayoutFile(const std::string& layout_file, wxSkinManager& engine);

  // The background at the fine slices' scale, for a screen with that many device pixels to a pixel.
  void ComposeFineBackground(const wxSize& client_size, const std::array<tarvix::SkinRect, tarvix::kSliceCount>& pieces);

  wxBitmap background_bitmap_;
  std::vector<wxSkinLabelLook> words_;
  std::array<wxImage, tarvix::kSliceCount> fine_slices_;
  int fine_scale_ = 1;
  std::array<tarvix::SkinBoxAnchor, kBoxCount> anchors_{};
  std::array<int, kBoxCount> first_box_x_{-1, -1, -1};
  // The sizer SetClientSizer built around the client sizer, and its four spacers (top, bottom, left, right).
  wxSizer* frame_sizer_ = nullptr;
  wxSizer* client_row_ = nullptr;
  wxSizer* client_sizer_ = nullptr;
  std::array<wxSizerItem*, 4> spacers_{};

  wxDECLARE_EVENT_TABLE();
};

// The title font a skin describes; sizes the toolkit cannot draw are brought into range.
wxFont MakeSkinTitleFont(const tarvix::SkinFontDef& def);
