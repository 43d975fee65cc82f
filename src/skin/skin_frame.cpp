/*
 * Composes a window picture from up to nine images, shapes the window by its mask and paints words
 * and the title over it. ApplyFrameDef loads the images through the engine, stores them and
 * composes once itself; later size events compose again. The slices also give the natural size and
 * the spacers that keep the client sizer inside the border. Fine slices change just the painted
 * bitmap, while background_ stays at normal scale and supplies the shape. Slices must be set
 * before composing or installing a client sizer, as both refuse while a border slice is missing.
 */
#include "skin/skin_frame.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

#include "skin/frame_geometry.h"
#include "skin/skin_button.h"
#include "skin/skin_format.h"
#include "skin/skin_layout_builder.h"
#include "skin/skin_manager.h"

// clang-format off
wxBEGIN_EVENT_TABLE(wxSkinFrame, wxSkinFrameBase)
  EVT_PAINT(wxSkinFrame::OnPaint)
  EVT_SIZE(wxSkinFrame::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

using tarvix::SkinSlice;

// A missing image measures 0, so size sums and spacers can use slices without checking them first.
int WidthOf(const wxImage& image) { return image.IsOk() ? image.GetWidth() : 0; }
int HeightOf(const wxImage& image) { return image.IsOk() ? image.GetHeight() : 0; }

void DrawPiece(wxDC& dc, const wxImage& image, const tarvix::SkinRect& piece) {
  // A missing slice, or a piece squeezed to nothing in a small window, is skipped here; Scale
  // needs positive sizes.
  if (!image.IsOk() || piece.width <= 0 || piece.height <= 0) return;
  // Nearest-neighbour scaling keeps the mask colour exact.
  const wxImage sized = image.GetWidth() == piece.width && image.GetHeight() == piece.height
                            ? image
                            : image.Scale(piece.width, piece.height, wxIMAGE_QUALITY_NORMAL);
  dc.DrawBitmap(wxBitmap(sized), piece.x, piece.y, true);
}

// The order in which the engine gives the boxes their skin, and their definitions.
const tarvix::SkinBoxDef& BoxDefOf(const wxSkinFrameDef& def, wxSkinFrameBase::Box box) {
  switch (box) {
    case wxSkinFrameBase::kIconizeBox: return def.minimize_box;
    case wxSkinFrameBase::kMaximizeBox: return def.maximize_box;
    default: return def.close_box;
  }
}

// These values index spacers_, and the sides array in UpdateClientSizer lists its lengths in the
// same order, so the two must change together.
enum Spacer { kTopSpacer, kBottomSpacer, kLeftSpacer, kRightSpacer };

}  // namespace

// background_ is declared before background_bitmap_ in the class, so it is already set when the
// bitmap is made from it. Swapping the declarations would build the bitmap from an empty image.
wxSkinFrame::wxSkinFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxSkinFrameBase(parent, id, title, pos, size, style, name),
      background_(background.IsOk() ? background : wxImage(1, 1)),
      background_bitmap_(background_) {
  // wxAutoBufferedPaintDC in OnPaint requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // A borderless frame's client size is its size; SetSize also works while the frame is still hidden.
  SetSize(background_.GetWidth(), background_.GetHeight());
  SetShapeFromImage(background_);
}

// The order matters: slices and anchors come before the size change and the composing, which read
// both, and the layout file comes last because its sizer is wrapped in spacers measured from the
// new slices. A visible frame is hidden meanwhile and shown again at the end.
void wxSkinFrame::ApplyFrameDef(const wxSkinFrameDef& def, wxSkinManager& engine) {
  const bool was_shown = IsShown();
  if (was_shown) Hide();
  for (int slice = 0; slice < tarvix::kSliceCount; ++slice) {
    SetSlice(static_cast<SkinSlice>(slice), engine.LoadNamedImage(def.slices[slice]));
    // This must follow SetSlice, which clears the fine version of the same slice.
    SetFineSlice(static_cast<SkinSlice>(slice), engine.LoadFineNamedImage(def.slices[slice]), engine.GetFineScale());
  }
  SetMovable(def.movable);
  for (Box box : {kCloseBox, kIconizeBox, kMaximizeBox}) {
    const tarvix::SkinBoxDef& box_def = BoxDefOf(def, box);
    // SetBox comes first because it creates or destroys the button; without a valid normal image
    // there is no box, and the over and pressed calls below do nothing.
    SetBox(box, wxPoint(box_def.measure.x, box_def.measure.y), engine.LoadNamedImage(box_def.normal));
    SetBoxOver(box, engine.LoadNamedImage(box_def.over));
    SetBoxPressed(box, engine.LoadNamedImage(box_def.pressed));
    if (wxSkinButton* button = GetBox(box)) {
      // The button's slots run normal, pressed, over, which differs from the order of the fields
      // in SkinBoxDef.
      const std::string* names[] = {&box_def.normal, &box_def.pressed, &box_def.over};
      for (int slot = 0; slot < 3; ++slot)
        button->SetSlotFineImage(slot, engine.LoadFineNamedImage(*names[slot]), engine.GetFineScale());
    }
  }
  for (Box box : {kCloseBox, kMaximizeBox, kIconizeBox}) SetBoxAnchor(box, BoxDefOf(def, box).anchor);
  // Only the height comes from the skin; ComposeBackground fills in x and width from the top
  // slices.
  SetTitleBar(wxRect(0, 0, 0, def.title_bar_height));
  SetTitlePlacement(def.title_placement);
  SetFont(def.title_font ? MakeSkinTitleFont(*def.title_font) : wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT));
  const wxSize natural = GetNaturalSize();
  if (natural.x > 0 && natural.y > 0) SetSize(natural);
  // The size event may come later or, when the size did not change, not at all: compose for the new slices now.
  if (ComposeBackground(GetClientSize())) SetShapeFromImage(background_);
  Refresh();
  UpdateClientSizer();
  if (!def.layout_file.empty()) ApplyLayoutFile(def.layout_file, engine);
  if (was_shown) Show();
}

// Names in the layout that match no registered window are skipped. If the builder cannot create a
// sizer, the frame keeps its present arrangement.
void wxSkinFrame::ApplyLayoutFile(const std::string& layout_file, wxSkinManager& engine) {
  wxSkinLayoutBuilder builder(engine.ReadLayoutFile(layout_file));
  builder.Prepare(this);
  for (const std::string& name : builder.GetWindowNames())
    if (wxWindow* window = engine.FindRegisteredWindow(wxString::FromUTF8(name))) builder.AddWindow(name, window);
  if (!builder.Create()) return;
  wxSizer* sizer = builder.ReleaseSizer();
  // The released sizer belongs to this method until SetClientSizer accepts it, so a refusal means
  // deleting it here.
  if (!SetClientSizer(sizer)) delete sizer;
}

void wxSkinFrame::SetSlice(SkinSlice slice, const wxImage& image) {
  wxImage own = image;
  // Alpha becomes a plain on-or-off mask, since the canvas has 24 bits and transparency is carried
  // by one mask colour. The caller's image keeps its alpha, as wxImage copies its shared data
  // before changing it.
  if (own.IsOk() && own.HasAlpha()) own.ConvertAlphaToMask(wxIMAGE_ALPHA_THRESHOLD);
  slices_[slice] = own;
  fine_slices_[slice] = wxImage();
}

void wxSkinFrame::SetFineSlice(SkinSlice slice, const wxImage& image, int scale) {
  if (scale <= 1 || !image.IsOk()) return;
  wxImage own = image;
  if (own.HasAlpha()) own.ConvertAlphaToMask(wxIMAGE_ALPHA_THRESHOLD);
  fine_slices_[slice] = own;
  // One scale serves all fine slices, so they must be rendered at the same one.
  fine_scale_ = scale;
}

// Multiplies the normal layout by the scale instead of laying out again, so both pictures line up.
// At scale 2, a 300 by 200 client area gets a 600 by 400 canvas, and a piece at (10, 0) of 100 by
// 20 is drawn at (20, 0) as 200 by 40. An early return leaves the normal bitmap in place.
void wxSkinFrame::ComposeFineBackground(const wxSize& client_size,
                                        const std::array<tarvix::SkinRect, tarvix::kSliceCount>& pieces) {
  using namespace tarvix;
  for (int slice = 0; slice < kSliceCount; ++slice)
    if (slices_[slice].IsOk() && !fine_slices_[slice].IsOk()) return;  // a mixed background would show its seams
  const int scale = fine_scale_;
  const wxColour transparency = wxSkinManager::Get()->GetTransparencyColour();
  wxBitmap canvas(client_size.x * scale, client_size.y * scale, 24);
  {
    wxMemoryDC dc(canvas);
    dc.SetBackground(wxBrush(transparency));
    dc.Clear();
    for (SkinSlice slice : {kSliceBody, kSliceTopLeft, kSliceTop, kSliceTopRight, kSliceBottomLeft, kSliceBottom,
                            kSliceBottomRight, kSliceLeft, kSliceRight}) {
      const SkinRect& piece = pieces[slice];
      DrawPiece(dc, fine_slices_[slice], {piece.x * scale, piece.y * scale, piece.width * scale, piece.height * scale});
    }
  }
  wxImage fine = canvas.ConvertToImage();
  if (fine.HasAlpha()) fine.ClearAlpha();
  fine.SetMaskColour(transparency.Red(), transparency.Green(), transparency.Blue());
  // Giving the bitmap its scale lets DrawFrame draw it at the client size instead of enlarged.
  background_bitmap_ = wxBitmap(fine, wxBITMAP_SCREEN_DEPTH, scale);
}

// For example, a top-left of 20 by 30, a top 100 wide, a top-right 25 wide, a bottom 15 high and a
// left 80 high give 145 by 125. A missing slice adds 0.
wxSize wxSkinFrame::GetNaturalSize() const {
  using namespace tarvix;
  const int width = WidthOf(slices_[kSliceTopLeft]) + WidthOf(slices_[kSliceTop]) + WidthOf(slices_[kSliceTopRight]);
  const int height =
      HeightOf(slices_[kSliceTopLeft]) + HeightOf(slices_[kSliceBottom]) + HeightOf(slices_[kSliceLeft]);
  return wxSize(LimitSkinLength(width), LimitSkinLength(height));
}

bool wxSkinFrame::HasBorderSlices() const {
  for (int slice = 0; slice < tarvix::kSliceCount; ++slice)
    if (slice != tarvix::kSliceBody && !slices_[slice].IsOk()) return false;
  return true;
}

bool wxSkinFrame::ComposeBackground(const wxSize& client_size) {
  using namespace tarvix;
  // The body is optional: without it the middle keeps the transparency colour and is cut out of
  // the window's shape.
  if (!HasBorderSlices() || client_size.x <= 0 || client_size.y <= 0) return false;
  std::array<SkinSize, kSliceCount> sizes;
  for (int slice = 0; slice < kSliceCount; ++slice) sizes[slice] = {WidthOf(slices_[slice]), HeightOf(slices_[slice])};
  const NineSliceLayout layout = LayOutNineSlice(sizes, client_size.x, client_size.y);

  const wxColour transparency = wxSkinManager::Get()->GetTransparencyColour();
  wxBitmap canvas(client_size.x, client_size.y, 24);
  {
    // The inner block ends the DC's life, which releases the canvas before it is converted to an
    // image.
    wxMemoryDC dc(canvas);
    dc.SetBackground(wxBrush(transparency));
    dc.Clear();
    for (SkinSlice slice : {kSliceBody, kSliceTopLeft, kSliceTop, kSliceTopRight})
      DrawPiece(dc, slices_[slice], layout.pieces[slice]);
    // The title bar spans the stretched top edge between the corners, so it is updated with each
    // composition; its y and height stay as set.
    title_bar_.x = sizes[kSliceTopLeft].width;
    title_bar_.width = layout.top_middle;
    PlaceTopAnchoredBoxes(layout.top_middle);
    for (SkinSlice slice : {kSliceBottomLeft, kSliceBottom, kSliceBottomRight, kSliceLeft, kSliceRight})
      DrawPiece(dc, slices_[slice], layout.pieces[slice]);
  }
  background_ = canvas.ConvertToImage();
  if (background_.HasAlpha()) background_.ClearAlpha();
  background_.SetMaskColour(transparency.Red(), transparency.Green(), transparency.Blue());
  // The normal bitmap is made first, so there is something to paint when the fine composition
  // declines.
  background_bitmap_ = wxBitmap(background_);
  if (fine_scale_ > 1 && GetContentScaleFactor() >= fine_scale_) ComposeFineBackground(client_size, layout.pieces);
  return true;
}

void wxSkinFrame::PlaceTopAnchoredBoxes(int top_middle) {
  const int top_width = WidthOf(slices_[tarvix::kSliceTop]);
  const int top_left_width = WidthOf(slices_[tarvix::kSliceTopLeft]);
  for (Box box : {kCloseBox, kMaximizeBox, kIconizeBox}) {
    wxSkinButton* button = GetBox(box);
    if (!button || anchors_[box] != tarvix::SkinBoxAnchor::Top) continue;
    const wxPoint position = button->GetPosition();
    // The x found on first placement is kept as the base, with -1 meaning not yet recorded.
    // Computing from the current x instead would add up the shifts of successive resizes.
    if (first_box_x_[box] == -1) first_box_x_[box] = position.x;
    button->Move(tarvix::TopAnchoredBoxX(first_box_x_[box], top_middle, top_width, top_left_width), position.y);
  }
}

void wxSkinFrame::DrawFrame(wxDC& dc) {
  if (background_bitmap_.IsOk()) dc.DrawBitmap(background_bitmap_, 0, 0, true);
  // Words are translated at each paint, so they are drawn even when the title is hidden.
  for (const wxSkinLabelLook& look : words_) DrawSkinLabel(dc, wxGetTranslation(look.english), look, look.normal);
  if (!show_title_) return;
  const wxString title = GetTitle();
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxSize text = dc.GetTextExtent(title);
  const tarvix::SkinRect bar{title_bar_.x, title_bar_.y, title_bar_.width, title_bar_.height};
  dc.DrawText(title, tarvix::TitleX(title_placement_, bar, text.x), tarvix::TitleY(bar, text.y));
}

void wxSkinFrame::OnPaint(wxPaintEvent&) {
  // GTK double-buffers windows itself; elsewhere this paints through a buffer.
  wxAutoBufferedPaintDC dc(this);
  DrawFrame(dc);
}

void wxSkinFrame::OnSize(wxSizeEvent& event) {
  // When composing is refused, the old background and shape stay.
  if (ComposeBackground(GetClientSize())) SetShapeFromImage(background_);
  Refresh();
  Layout();
  event.Skip();
}

bool wxSkinFrame::SetClientSizer(wxSizer* sizer) {
  using namespace tarvix;
  if (!sizer || !HasBorderSlices()) return false;
  // Installing the same client sizer again must not delete it with the frame sizer it sits in.
  if (sizer == client_sizer_ && frame_sizer_ && GetSizer() == frame_sizer_) client_row_->Detach(sizer);
  // Spacers are square: one of length n is n by n.
  const auto add_spacer = [](wxSizer& box, int n) { return box.Add(n, n); };
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  spacers_[kTopSpacer] = add_spacer(*column, HeightOf(slices_[kSliceTop]));
  column->Add(row, 1, wxEXPAND);
  spacers_[kBottomSpacer] = add_spacer(*column, HeightOf(slices_[kSliceBottom]));
  spacers_[kLeftSpacer] = add_spacer(*row, WidthOf(slices_[kSliceLeft]));
  row->Add(sizer, 1, wxEXPAND);
  spacers_[kRightSpacer] = add_spacer(*row, WidthOf(slices_[kSliceRight]));
  // Passing true deletes the frame's previous sizer and everything nested in it, which is why a
  // reused client sizer was detached above. From here the frame owns the new sizer tree.
  SetSizer(column, true);
  frame_sizer_ = column;
  client_row_ = row;
  client_sizer_ = sizer;
  Layout();
  return true;
}

void wxSkinFrame::UpdateClientSizer() {
  using namespace tarvix;
  // If another sizer has replaced ours, the stored spacer pointers may refer to deleted items and
  // must not be used.
  if (!frame_sizer_ || GetSizer() != frame_sizer_) return;
  const int sides[] = {HeightOf(slices_[kSliceTop]), HeightOf(slices_[kSliceBottom]), WidthOf(slices_[kSliceLeft]),
                       WidthOf(slices_[kSliceRight])};
  for (int spacer = kTopSpacer; spacer <= kRightSpacer; ++spacer)
    spacers_[spacer]->AssignSpacer(sides[spacer], sides[spacer]);
  Layout();
}

wxFont MakeSkinTitleFont(const tarvix::SkinFontDef& def) {
  constexpr int kLargestTitlePoints = 256;
  // A size of 0 or less falls back to the normal font's size, and 300 becomes 256.
  const int points =
      def.point_size > 0 ? std::min<int>(def.point_size, kLargestTitlePoints) : wxNORMAL_FONT->GetPointSize();
  wxFontWeight weight = wxFONTWEIGHT_NORMAL;
  if (def.weight == tarvix::SkinFontWeight::Bold) weight = wxFONTWEIGHT_BOLD;
  if (def.weight == tarvix::SkinFontWeight::Light) weight = wxFONTWEIGHT_LIGHT;
  return wxFont(points, wxFONTFAMILY_DEFAULT, def.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL, weight,
                def.underline, wxString::FromUTF8(def.face));
}
