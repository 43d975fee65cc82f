#pragma once
// A skinned frame whose background is composed from nine slice images; every window of the program is one.
#include <wx/font.h>
#include <wx/image.h>

#include <array>

#include "skin/skin_defs.h"
#include "skin/skin_frame_base.h"

class wxSkinManager;

class wxSkinFrame : public wxSkinFrameBase {
 public:
  // An invalid background gives a 1 by 1 frame; the program's frames get their real look from ApplyFrameDef.
  wxSkinFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background = wxImage(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));

  // Gives the frame the look of a Frame entry of the skin: slices, boxes, title bar, font, natural size and layout.
  // The engine's ApplySkin calls it for a frame registered under the entry's name; images and the layout file are
  // read through the engine.
  virtual void ApplyFrameDef(const wxSkinFrameDef& def, wxSkinManager& engine);

  // Slices keep an alpha channel only as a mask (alpha below 128 transparent).
  void SetSlice(tarvix::SkinSlice slice, const wxImage& image);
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

  // The size the slices make up: width top-left + top + top-right, height top-left + bottom + left.
  wxSize GetNaturalSize() const;

  void ShowTitle(bool show) { show_title_ = show; }
  bool IsTitleShown() const { return show_title_; }
  const wxImage& GetBackground() const { return background_; }

 protected:
  std::array<wxImage, tarvix::kSliceCount> slices_;
  wxImage background_;
  bool show_title_ = true;
};

// The title font a skin describes; sizes the toolkit cannot draw are brought into range.
wxFont MakeSkinTitleFont(const tarvix::SkinFontDef& def);
