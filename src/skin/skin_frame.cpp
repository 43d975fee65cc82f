#include "skin/skin_frame.h"

#include <wx/settings.h>

#include <algorithm>

#include "skin/skin_format.h"
#include "skin/skin_manager.h"

namespace {

int WidthOf(const wxImage& image) { return image.IsOk() ? image.GetWidth() : 0; }
int HeightOf(const wxImage& image) { return image.IsOk() ? image.GetHeight() : 0; }

}  // namespace

wxSkinFrame::wxSkinFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxSkinFrameBase(parent, id, title, pos, size, style, name),
      background_(background.IsOk() ? background : wxImage(1, 1)) {
  // A borderless frame's client size is its size; SetSize also works while the frame is still hidden.
  SetSize(background_.GetWidth(), background_.GetHeight());
}

void wxSkinFrame::ApplyFrameDef(const wxSkinFrameDef& def, wxSkinManager& engine) {
  const bool was_shown = IsShown();
  if (was_shown) Hide();
  for (int slice = 0; slice < tarvix::kSliceCount; ++slice)
    SetSlice(static_cast<tarvix::SkinSlice>(slice), engine.LoadNamedImage(def.slices[slice]));
  SetMovable(def.movable);
  // The close, iconize and maximize boxes and their anchors belong here, after movable and before the title bar.
  SetTitleBar(wxRect(0, 0, 0, def.title_bar_height));
  SetTitlePlacement(def.title_placement);
  SetFont(def.title_font ? MakeSkinTitleFont(*def.title_font) : wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT));
  const wxSize natural = GetNaturalSize();
  if (natural.x > 0 && natural.y > 0) SetSize(natural);
  // The client sizer update and the layout named by def.layout_file (engine.ReadLayoutFile) belong here.
  if (was_shown) Show();
}

void wxSkinFrame::SetSlice(tarvix::SkinSlice slice, const wxImage& image) {
  wxImage own = image;
  if (own.IsOk() && own.HasAlpha()) own.ConvertAlphaToMask(wxIMAGE_ALPHA_THRESHOLD);
  slices_[slice] = own;
}

wxSize wxSkinFrame::GetNaturalSize() const {
  using namespace tarvix;
  const int width = WidthOf(slices_[kSliceTopLeft]) + WidthOf(slices_[kSliceTop]) + WidthOf(slices_[kSliceTopRight]);
  const int height =
      HeightOf(slices_[kSliceTopLeft]) + HeightOf(slices_[kSliceBottom]) + HeightOf(slices_[kSliceLeft]);
  return wxSize(LimitSkinLength(width), LimitSkinLength(height));
}

wxFont MakeSkinTitleFont(const tarvix::SkinFontDef& def) {
  constexpr int kLargestTitlePoints = 256;
  const int points =
      def.point_size > 0 ? std::min<int>(def.point_size, kLargestTitlePoints) : wxNORMAL_FONT->GetPointSize();
  wxFontWeight weight = wxFONTWEIGHT_NORMAL;
  if (def.weight == tarvix::SkinFontWeight::Bold) weight = wxFONTWEIGHT_BOLD;
  if (def.weight == tarvix::SkinFontWeight::Light) weight = wxFONTWEIGHT_LIGHT;
  return wxFont(points, wxFONTFAMILY_DEFAULT, def.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL, weight,
                def.underline, wxString::FromUTF8(def.face));
}
