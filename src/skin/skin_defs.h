#pragma once
// What a skin file describes, as plain data: frames, widget looks, window placements and the skin's own description.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "skin/skin_kind.h"

namespace tarvix {

struct SkinRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const SkinRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

enum class SkinTitlePlacement { Left, Middle, Right };

// Where a frame's box stays when the frame is wider than its slices: Top follows the right end of the top edge.
enum class SkinBoxAnchor { Absolute, Top, TopLeft, TopRight };

enum class SkinFontWeight { Normal, Bold, Light };

struct SkinFontDef {
  std::string face;
  std::int32_t point_size = 0;
  SkinFontWeight weight = SkinFontWeight::Normal;
  bool underline = false;
  bool italic = false;
};

// A close, minimize or maximize box: where it sits (only x and y count) and its three looks.
struct SkinBoxDef {
  SkinRect measure;
  SkinBoxAnchor anchor = SkinBoxAnchor::Absolute;  // frames only
  std::string normal;
  std::string over;
  std::string pressed;
};

// The nine pieces of a frame's border and body, in the order the frame stores and loads them.
enum SkinSlice { kSliceTop, kSliceTopLeft, kSliceTopRight, kSliceBottom, kSliceBottomLeft,
                 kSliceBottomRight, kSliceLeft, kSliceRight, kSliceBody, kSliceCount };

// The skin's descriptive attributes; nothing depends on them.
struct SkinDescription {
  std::string name;
  std::string author;
  std::string comment;  // "\n" in the file already turned into line breaks
  std::string screenshot;
  std::string application;
  std::string custom_info;
};

}  // namespace tarvix

// A frame drawn from one background image.
struct wxSkinSimpleFrameDef {
  std::string background;
  std::string layout_file;
  tarvix::SkinBoxDef close_box;
  tarvix::SkinBoxDef maximize_box;
  tarvix::SkinBoxDef minimize_box;
  tarvix::SkinRect title_bar;
  tarvix::SkinRect client_area;
  tarvix::SkinTitlePlacement title_placement = tarvix::SkinTitlePlacement::Left;
  std::optional<tarvix::SkinFontDef> title_font;
  bool movable = false;
};

// A frame whose background is composed from nine slices at any size.
struct wxSkinFrameDef {
  std::string layout_file;
  std::array<std::string, tarvix::kSliceCount> slices;  // indexed by SkinSlice
  tarvix::SkinBoxDef close_box;
  tarvix::SkinBoxDef maximize_box;
  tarvix::SkinBoxDef minimize_box;
  std::int32_t title_bar_height = 10;
  tarvix::SkinTitlePlacement title_placement = tarvix::SkinTitlePlacement::Left;
  std::optional<tarvix::SkinFontDef> title_font;
  bool movable = false;
};

// The look of a skinned control: four images whose meaning depends on the group, plus place and visibility.
struct wxSkinWidgetDef {
  wxSkinKind kind = wxSkinKind::Button;
  bool shown = true;
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t width = -1;
  std::int32_t height = -1;
  std::array<std::string, 4> images;
};

// Place, size and visibility of any named window; -1 keeps the window's own value.
struct wxSkinWidgetPlacement {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t width = -1;
  std::int32_t height = -1;
  bool shown = true;
};
