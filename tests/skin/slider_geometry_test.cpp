// Slider arithmetic at the edges the windows cannot show well: no track, no maximum, values far out of range.
#include <gtest/gtest.h>

#include <climits>

#include "skin/slider_geometry.h"

namespace tarvix {
namespace {

// The upper limit is length - thumb, here 200 - 20 = 180, and there is no matching lower limit at
// 0: a track of length 0 gives 0 - 20 = -20.
TEST(SliderGeometry, ThumbOffsets) {
  struct Case {
    int length, maximum, value, thumb, offset;
  };
  // The last two cases need arithmetic wider than int, since 200 * INT_MAX does not fit; the
  // result is brought back into int range at the end.
  const Case cases[] = {
      {200, 100, 50, 20, 100}, {200, 100, 100, 20, 180}, {200, 3, 1, 20, 66},  // 66.67 truncated
      {200, 0, 50, 20, 0},     {200, -5, 50, 20, 0},     {0, 100, 50, 20, -20},
      {200, 1, INT_MAX, 20, 180}, {200, 1, INT_MIN, 20, INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThumbOffset(c.length, c.maximum, c.value, c.thumb), c.offset)
        << c.length << " " << c.maximum << " " << c.value;
}

// An offset of 199 gives 199 * 100 / 200 = 99.5, cut to 99. A track without length has no answer
// (nullopt), while a maximum of 0 or less answers 0.
TEST(SliderGeometry, ValuesUnderThePointer) {
  struct Case {
    int length, maximum, offset;
    std::optional<int> value;
  };
  const Case cases[] = {
      {200, 100, 50, 25},   {200, 100, 199, 99},  {200, 100, 250, 100}, {200, 100, -30, 0},
      {200, 3, 150, 2},     {200, 0, 50, 0},      {200, -5, 50, 0},     {0, 100, 50, std::nullopt},
      {-4, 100, 50, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueAtOffset(c.length, c.maximum, c.offset), c.value) << c.length << " " << c.maximum << " " << c.offset;
}

// A value above 0 fills one pixel more than its share: 50 of 100 on 200 pixels gives 100 + 1 =
// 101, and 1 of 1000 still shows 1.
TEST(SliderGeometry, FillWidths) {
  struct Case {
    int length, maximum, value, width;
  };
  const Case cases[] = {{200, 100, 50, 101}, {200, 100, 100, 201}, {200, 100, 400, 201}, {200, 100, 0, 0},
                        {200, 0, 50, 0},     {200, -100, 50, 0},   {200, 1000, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(FillWidth(c.length, c.maximum, c.value), c.width) << c.maximum << " " << c.value;
}

}  // namespace
}  // namespace tarvix
