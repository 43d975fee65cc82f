// Skinned frame arithmetic: nine-slice placement and clamping, top-anchored boxes, title position, resize zones.
#include "skin/frame_geometry.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

// Corners 10 by 12 (top) and 12 by 6 (bottom), edges of other thicknesses, so that a mixed-up slice shows.
std::array<SkinSize, kSliceCount> Slices() {
  // The top corners add up to 20 wide and the bottom ones to 24, so the two middles differ at the
  // same client width. Left and right corners match in size, but the left edge is 4 wide and the
  // right one 6.
  std::array<SkinSize, kSliceCount> s;
  s[kSliceTopLeft] = {10, 12};
  s[kSliceTop] = {30, 8};
  s[kSliceTopRight] = {10, 12};
  s[kSliceLeft] = {4, 20};
  s[kSliceRight] = {6, 20};
  s[kSliceBottomLeft] = {12, 6};
  s[kSliceBottom] = {30, 5};
  s[kSliceBottomRight] = {12, 6};
  s[kSliceBody] = {30, 20};
  return s;
}

// Right-hand and bottom slices are placed back from the far edge by their own size: the right edge
// starts at 35 - 6 = 29, and the bottom slice at 50 - 5 = 45 while its taller corners start at 50
// - 6 = 44.
TEST(NineSliceLayout, PlacesEachSliceForTheClientSize) {
  const NineSliceLayout layout = LayOutNineSlice(Slices(), 35, 50);
  EXPECT_EQ(15, layout.top_middle);     // 35 - 10 - 10
  EXPECT_EQ(11, layout.bottom_middle);  // 35 - 12 - 12
  EXPECT_EQ(32, layout.left_middle);    // 50 - 12 - 6
  EXPECT_EQ(32, layout.right_middle);
  const std::pair<SkinSlice, SkinRect> expected[] = {
      {kSliceBody, {10, 8, 15, 32}},  // below the top slice's own height, as wide as the top middle
      {kSliceTopLeft, {0, 0, 10, 12}},
      {kSliceTop, {10, 0, 15, 8}},
      {kSliceTopRight, {25, 0, 10, 12}},
      {kSliceBottomLeft, {0, 44, 12, 6}},
      {kSliceBottom, {12, 45, 11, 5}},
      {kSliceBottomRight, {23, 44, 12, 6}},
      {kSliceLeft, {0, 12, 4, 32}},
      {kSliceRight, {29, 12, 6, 32}},
  };
  for (const auto& [slice, rect] : expected) {
    SCOPED_TRACE(slice);
    EXPECT_EQ(rect, layout.pieces[slice]);
  }
}

// Each middle is clamped on its own. At width 21 the top middle is exactly 21 - 20 = 1, while the
// bottom one would be 21 - 24 = -3 and is raised to 1.
TEST(NineSliceLayout, MiddlesNeverShrinkBelowOnePixel) {
  struct Case {
    int width, height, top_middle, bottom_middle, left_middle;
  };
  const Case cases[] = {
      {21, 19, 1, 1, 1},   // just past the corners
      {20, 18, 1, 1, 1},   // exactly the corners
      {15, 10, 1, 1, 1},   // narrower than the corners
      {1, 1, 1, 1, 1},
      {50, 40, 30, 26, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const NineSliceLayout layout = LayOutNineSlice(Slices(), c.width, c.height);
    EXPECT_EQ(c.top_middle, layout.top_middle);
    EXPECT_EQ(c.bottom_middle, layout.bottom_middle);
    EXPECT_EQ(c.left_middle, layout.left_middle);
    // The top-right corner follows the clamped middle and is not pinned to the client's right
    // edge: at width 1 it starts at 10 + 1 = 11, outside the client area.
    EXPECT_EQ(10 + c.top_middle, layout.pieces[kSliceTopRight].x);
  }
}

// The arguments are the box's designed x, the top edge's present width, its natural width and the
// width of the top-left corner. The box moves by the change in width: 300 + (250 - 200) = 350.
// With 149 the result would be 50 - 51 = -1, so the corner width 10 is used instead.
TEST(TopAnchoredBox, KeepsItsDistanceFromTheRightEndOfTheTopEdge) {
  EXPECT_EQ(300, TopAnchoredBoxX(300, 200, 200, 10));  // natural width
  EXPECT_EQ(350, TopAnchoredBoxX(300, 250, 200, 10));  // grown by 50
  EXPECT_EQ(150, TopAnchoredBoxX(300, 50, 200, 10));
  EXPECT_EQ(0, TopAnchoredBoxX(50, 150, 200, 10));     // exactly at 0 stays
  EXPECT_EQ(10, TopAnchoredBoxX(50, 149, 200, 10));    // left of 0: after the top-left corner
}

TEST(TitlePosition, FollowsThePlacementInTheTitleBar) {
  const SkinRect bar{20, 0, 200, 24};
  // Left and right placement keep one pixel free at the bar's end: 20 + 1 = 21, and 20 + 200 - 50
  // - 1 = 169. The middle is 20 + (200 - 50) / 2 = 95.
  EXPECT_EQ(21, TitleX(SkinTitlePlacement::Left, bar, 50));
  EXPECT_EQ(95, TitleX(SkinTitlePlacement::Middle, bar, 50));
  EXPECT_EQ(169, TitleX(SkinTitlePlacement::Right, bar, 50));
  EXPECT_EQ(95, TitleX(SkinTitlePlacement::Middle, SkinRect{20, 0, 201, 24}, 51));  // halves truncate
  EXPECT_EQ(5, TitleY(bar, 14));
  EXPECT_EQ(4, TitleY(SkinRect{0, 0, 0, 23}, 14));
  // Half of 10 - 17 is -3.5 and becomes -3, so the division rounds towards zero, not down to -4.
  EXPECT_EQ(-3, TitleY(SkinRect{0, 0, 0, 10}, 17));  // a text taller than the bar is centred on it
}

// Presses and cursors use different corner sizes. A press within 15 pixels of both the right and
// the bottom edge resizes both ways, but the corner cursor shows only within 10. At (88, 75) the
// press takes the corner, since 88 >= 85 and 75 >= 65, while the cursor is the bottom edge's,
// since 88 < 90. The edge strips are 10 wide for both, from x = 90 and y = 70.
TEST(ResizeZones, PressAreasAndCursorsOfTheEdgesAndTheCorner) {
  struct Case {
    const char* name;
    int x, y;
    FrameResizeMode press;
    FrameCursor cursor;
  };
  // A 100 by 80 client area.
  const Case cases[] = {
      {"bottom-right pixel", 99, 79, FrameResizeMode::Corner, FrameCursor::SizeCorner},
      {"10 by 10 corner's top-left", 90, 70, FrameResizeMode::Corner, FrameCursor::SizeCorner},
      {"12 left of and 5 above the corner", 88, 75, FrameResizeMode::Corner, FrameCursor::SizeBottomEdge},
      {"5 left of and 12 above the corner", 95, 68, FrameResizeMode::Corner, FrameCursor::SizeRightEdge},
      {"15 by 15 corner's top-left", 85, 65, FrameResizeMode::Corner, FrameCursor::Default},
      {"right edge", 90, 0, FrameResizeMode::RightEdge, FrameCursor::SizeRightEdge},
      {"just left of the right edge", 89, 30, FrameResizeMode::None, FrameCursor::Default},
      {"bottom edge", 0, 70, FrameResizeMode::BottomEdge, FrameCursor::SizeBottomEdge},
      {"just above the bottom edge", 40, 69, FrameResizeMode::None, FrameCursor::Default},
      {"middle", 50, 40, FrameResizeMode::None, FrameCursor::Default},
      {"outside", 100, 80, FrameResizeMode::None, FrameCursor::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.press, ResizeModeAtPress(100, 80, c.x, c.y));
    EXPECT_EQ(c.cursor, CursorAt(100, 80, c.x, c.y));
  }
}

}  // namespace
}  // namespace tarvix
