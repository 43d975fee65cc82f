/*
 * Turns the attribute texts of a skin file into numbers, enums and flags. No reader reports an
 * error: a text it cannot use gives a fallback value, so callers have no failure to handle. Pairs
 * and rectangles are cut at commas by Field and each part goes through ReadSkinNumber, while the
 * widget groups come from one constant table that two lookups share. The functions keep no state
 * and can be called in any order.
 */
#include "skin/skin_format.h"

#include <algorithm>
#include <limits>

namespace tarvix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Splits at commas; field i of "a,b" is "a", "b", then "" for every further index.
std::string_view Field(std::string_view text, int index) {
  for (; index > 0; --index) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
  return text.substr(0, text.find(','));
}

// One slot number means different things by group: slot 1 is "pressed" for buttons but
// "background" for gauges. FindSkinWidgetGroup returns pointers into this table, which stay valid
// because it is static.
constexpr std::array<SkinWidgetGroup, 6> kGroups{{
    {"Buttons", wxSkinKind::Button, "BUTTON", {"normal", "pressed", "over", "disabled"}},
    {"Checkboxes", wxSkinKind::Checkbox, "CHECKBOX", {"normal", "checked", "over", "disabled"}},
    {"Radiobuttons", wxSkinKind::Radiobutton, "RADIOBUTTON", {"normal", "checked", "over", "disabled"}},
    {"Gauges", wxSkinKind::Gauge, "GAUGE", {"foreground", "background", "", "disabled"}},
    {"Sliders", wxSkinKind::Slider, "SLIDER", {"background", "slider", "over", "disabled"}},
    {"Panels", wxSkinKind::Panel, "PANEL", {"background", "", "", "disabled"}},
}};

}  // namespace

std::int32_t ReadSkinNumber(std::string_view text) {
  // 2^31 is one more than the largest 32-bit value, so "-2147483648" keeps its exact value while
  // "2147483648" is clamped to 2147483647 at the end.
  constexpr std::int64_t kMagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t magnitude = 0;
  // The cap after each digit keeps the product far inside 64 bits however long the text is.
  for (; i < text.size() && IsDigit(text[i]); ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kMagnitudeLimit);
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

SkinPair ReadSkinPair(std::string_view text) {
  // Without this test an empty text would read as 0, 0 instead of the default -1, -1.
  if (text.empty()) return {};
  return {ReadSkinNumber(Field(text, 0)), ReadSkinNumber(Field(text, 1))};
}

SkinRect ReadSkinMeasure(std::string_view text) {
  return {ReadSkinNumber(Field(text, 0)), ReadSkinNumber(Field(text, 1)), ReadSkinNumber(Field(text, 2)),
          ReadSkinNumber(Field(text, 3))};
}

SkinTitlePlacement ReadTitlePlacement(std::string_view text) {
  if (EqualsIgnoringCase(text, "middle")) return SkinTitlePlacement::Middle;
  if (EqualsIgnoringCase(text, "right")) return SkinTitlePlacement::Right;
  return SkinTitlePlacement::Left;
}

SkinBoxAnchor ReadBoxAnchor(std::string_view text) {
  if (text == "top") return SkinBoxAnchor::Top;
  if (text == "top_left") return SkinBoxAnchor::TopLeft;
  if (text == "top_right") return SkinBoxAnchor::TopRight;
  return SkinBoxAnchor::Absolute;
}

SkinFontWeight ReadFontWeight(std::string_view text) {
  if (text == "bold") return SkinFontWeight::Bold;
  if (text == "light") return SkinFontWeight::Light;
  return SkinFontWeight::Normal;
}

// An unknown word such as "no" shows the window here but hides it in ReadPlacementShown.
bool ReadGroupShown(std::string_view text) { return text != "false"; }

bool ReadPlacementShown(std::string_view text) { return EqualsIgnoringCase(text, "true"); }

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash before another character, or at the very end, is copied as it stands.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsDefaultLabel(std::string_view label) { return label.substr(0, 7) == "default"; }

const SkinWidgetGroup* FindSkinWidgetGroup(std::string_view element) {
  for (const auto& group : kGroups)
    if (group.element == element) return &group;
  return nullptr;
}

std::string_view SkinKindKeyword(wxSkinKind kind) {
  for (const auto& group : kGroups)
    if (group.kind == kind) return group.keyword;
  return "default";
}

std::int32_t LimitSkinPosition(std::int32_t value) {
  if (value == -1) return value;
  return std::clamp(value, -kSkinCoordinateLimit, kSkinCoordinateLimit);
}

std::int32_t LimitSkinLength(std::int32_t value) {
  // -1 has to leave before the clamp, which would make it 0; other negatives such as -5 do become
  // 0.
  if (value == -1) return value;
  return std::clamp(value, 0, kSkinCoordinateLimit);
}

}  // namespace tarvix
