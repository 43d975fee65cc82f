/*
 * Checks the functions that turn skin text into numbers, pairs, rectangles, keywords and bounded
 * places; no window or skin file is needed. Most tests feed a table of short texts and compare the
 * results, so a malformed value has a fixed meaning and is not an error. Reading and limiting are
 * separate steps: a number first saturates at 32 bits, and the Limit functions then cut it to the
 * range for positions or lengths.
 */
#include "skin/skin_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvix {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit. In " +-3" the second sign ends the number before it has a digit, which gives 0.
TEST(SkinFormat, NumbersReadLikeStrtolAndSaturateAtThe32BitLimits) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"", 0},           {"12", 12},          {"  \t-7xyz", -7},       {"+5", 5},
      {"abc", 0},        {"-", 0},            {"1 2", 1},              {"0012", 12},
      {"3.9", 3},        {"2147483647", kMax}, {"2147483648", kMax},   {"99999999999999999999", kMax},
      {"-2147483648", kMin}, {"-99999999999", kMin}, {" +-3", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadSkinNumber(text), expected) << '"' << text << '"';
}

// Only a wholly empty text gives -1, -1. Once there is a comma, an empty half counts as 0, so ",5"
// gives 0 and 5, and values after the second are ignored.
TEST(SkinFormat, PairsGiveMinusOneWhenEmptyAndZeroForAMissingSecondValue) {
  struct Case {
    const char* text;
    std::int32_t first, second;
  };
  const Case cases[] = {
      {"", -1, -1}, {"10", 10, 0}, {"3,4", 3, 4}, {",5", 0, 5}, {"10,", 10, 0},
      {"1,2,3", 1, 2}, {"x,y", 0, 0}, {" 7 , -8 ", 7, -8},
  };
  for (const auto& c : cases) {
    const SkinPair pair = ReadSkinPair(c.text);
    EXPECT_EQ(pair.first, c.first) << '"' << c.text << '"';
    EXPECT_EQ(pair.second, c.second) << '"' << c.text << '"';
  }
}

TEST(SkinFormat, MeasuresFillMissingValuesWithZero) {
  EXPECT_EQ(ReadSkinMeasure("1,2,3,4"), (SkinRect{1, 2, 3, 4}));
  EXPECT_EQ(ReadSkinMeasure("5,6"), (SkinRect{5, 6, 0, 0}));
  EXPECT_EQ(ReadSkinMeasure(""), (SkinRect{0, 0, 0, 0}));
  EXPECT_EQ(ReadSkinMeasure("1,2,3,4,5"), (SkinRect{1, 2, 3, 4}));
}

TEST(SkinFormat, KeywordsFollowTheirOwnCaseRules) {
  // Title placement ignores letter case; anchors and weights are exact.
  EXPECT_EQ(ReadTitlePlacement("MIDDLE"), SkinTitlePlacement::Middle);
  EXPECT_EQ(ReadTitlePlacement("Right"), SkinTitlePlacement::Right);
  // An unknown word falls back to Left, as unknown anchors fall back to Absolute and unknown
  // weights to Normal.
  EXPECT_EQ(ReadTitlePlacement("centre"), SkinTitlePlacement::Left);
  EXPECT_EQ(ReadBoxAnchor("top_right"), SkinBoxAnchor::TopRight);
  EXPECT_EQ(ReadBoxAnchor("top_left"), SkinBoxAnchor::TopLeft);
  EXPECT_EQ(ReadBoxAnchor("top"), SkinBoxAnchor::Top);
  EXPECT_EQ(ReadBoxAnchor("Top"), SkinBoxAnchor::Absolute);
  EXPECT_EQ(ReadFontWeight("bold"), SkinFontWeight::Bold);
  EXPECT_EQ(ReadFontWeight("light"), SkinFontWeight::Light);
  EXPECT_EQ(ReadFontWeight("Bold"), SkinFontWeight::Normal);
  // Only the exact "false" hides in a widget group; under Widgets only "true" in any case shows.
  EXPECT_FALSE(ReadGroupShown("false"));
  EXPECT_TRUE(ReadGroupShown("False"));
  EXPECT_TRUE(ReadGroupShown("no"));
  EXPECT_TRUE(ReadPlacementShown("TRUE"));
  EXPECT_FALSE(ReadPlacementShown("False"));
  EXPECT_FALSE(ReadPlacementShown("yes"));
}

TEST(SkinFormat, CommentLineBreaksAndDefaultLabels) {
  // In the raw string the backslash and the n are two separate characters; the pair is replaced by
  // a real line break. Any other backslash stays as it is.
  EXPECT_EQ(ExpandLineBreaks(R"(one\ntwo\n)"), "one\ntwo\n");
  EXPECT_EQ(ExpandLineBreaks(R"(a\b\)"), R"(a\b\)");
  EXPECT_TRUE(IsDefaultLabel("default_big"));
  EXPECT_TRUE(IsDefaultLabel("default"));
  EXPECT_FALSE(IsDefaultLabel("BUTTON"));
  EXPECT_FALSE(IsDefaultLabel("Default"));
}

TEST(SkinFormat, WidgetGroupsNameTheirKindKeywordAndSlots) {
  const SkinWidgetGroup* sliders = FindSkinWidgetGroup("Sliders");
  ASSERT_NE(sliders, nullptr);
  EXPECT_EQ(sliders->kind, wxSkinKind::Slider);
  EXPECT_EQ(sliders->keyword, "SLIDER");
  EXPECT_EQ(sliders->slot_attributes[1], "slider");
  const SkinWidgetGroup* gauges = FindSkinWidgetGroup("Gauges");
  ASSERT_NE(gauges, nullptr);
  EXPECT_EQ(gauges->slot_attributes[0], "foreground");
  // An empty attribute name means that the group has no picture for that slot.
  EXPECT_EQ(gauges->slot_attributes[2], "");
  EXPECT_EQ(FindSkinWidgetGroup("Widgets"), nullptr);
  EXPECT_EQ(FindSkinWidgetGroup("buttons"), nullptr);
  EXPECT_EQ(SkinKindKeyword(wxSkinKind::Panel), "PANEL");
  // A kind without a group of its own still gets a usable keyword.
  EXPECT_EQ(SkinKindKeyword(static_cast<wxSkinKind>(5)), "default");
}

TEST(SkinFormat, PlacesAreKeptWithinWhatAWindowSystemCanTake) {
  EXPECT_EQ(LimitSkinPosition(-1), -1);
  EXPECT_EQ(LimitSkinPosition(kMax), kSkinCoordinateLimit);
  EXPECT_EQ(LimitSkinPosition(kMin), -kSkinCoordinateLimit);
  EXPECT_EQ(LimitSkinPosition(-20), -20);
  // A length of -1 passes through because it asks for the best size; other negative lengths become
  // 0.
  EXPECT_EQ(LimitSkinLength(-1), -1);
  EXPECT_EQ(LimitSkinLength(-5), 0);
  EXPECT_EQ(LimitSkinLength(kMax), kSkinCoordinateLimit);
  EXPECT_EQ(LimitSkinLength(120), 120);
}

}  // namespace
}  // namespace tarvix
