#pragma once
// The value rules of skin files as small plain functions: numbers, pairs, rectangles, keywords and the widget groups.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "skin/skin_defs.h"
#include "skin/skin_kind.h"

namespace tarvix {

// A decimal number read like strtol with base 10: leading blanks and a sign allowed, reading stops at the first
// other character, an empty or non-numeric text reads as 0; out-of-range values saturate at the 32-bit limits.
std::int32_t ReadSkinNumber(std::string_view text);

struct SkinPair {
  std::int32_t first = -1;
  std::int32_t second = -1;
};

// "x,y" or "w,h": an empty text gives -1 for both; a single value gives 0 for the second.
SkinPair ReadSkinPair(std::string_view text);

// "x,y,w,h": missing values read as 0.
SkinRect ReadSkinMeasure(std::string_view text);

// "left", "middle" or "right" in any letter case; anything else is left.
SkinTitlePlacement ReadTitlePlacement(std::string_view text);

// "absolute", "top", "top_left" or "top_right" exactly; anything else is absolute.
SkinBoxAnchor ReadBoxAnchor(std::string_view text);

// "bold" or "light" exactly; anything else is normal.
SkinFontWeight ReadFontWeight(std::string_view text);

// In a widget group only the exact text "false" hides a window.
bool ReadGroupShown(std::string_view text);

// Under Widgets a window is shown only by "true" in any letter case (callers pass "true" for an absent attribute).
bool ReadPlacementShown(std::string_view text);

// The two characters backslash and n stand for a line break in the skin's comment.
std::string ExpandLineBreaks(std::string_view text);

// Labels that begin with "default" take no position or size.
bool IsDefaultLabel(std::string_view label);

// One of the six widget groups: its element name, the kind of its definitions, the label its "default" child is
// stored under, and the attribute that fills each of the four image slots (empty where the group has none).
struct SkinWidgetGroup {
  std::string_view element;
  wxSkinKind kind;
  std::string_view keyword;
  std::array<std::string_view, 4> slot_attributes;
};

// The group of an element name, or nullptr when the element is not a widget group.
const SkinWidgetGroup* FindSkinWidgetGroup(std::string_view element);

// The label of a kind's default entry, or "default" for a kind that has none.
std::string_view SkinKindKeyword(wxSkinKind kind);

// A skin may say anything, but windows are only placed within these bounds so that absurd numbers cannot make the
// windowing system fail. -1 (keep the current value, or take the best size) passes through unchanged.
constexpr std::int32_t kSkinCoordinateLimit = 8192;
std::int32_t LimitSkinPosition(std::int32_t value);
std::int32_t LimitSkinLength(std::int32_t value);

}  // namespace tarvix
