#include "library/list_scroll.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

constexpr int kPitch = 23;
constexpr int kMax = 1000;

TEST(ListScroll, TopRowFollowsTheSlider) {
  struct Case {
    int rows, height, slider;
    int top;
    bool bottom_aligned;
    int slider_shown;
  };
  const Case cases[] = {
      {100, 230, 500, 45, true, 500},    // 90 rows hidden
      {100, 230, 0, 0, false, 0},
      {100, 230, 1000, 90, true, 1000},
      {100, 230, 1001, 90, true, 1001},  // a step past the end
      {100, 230, 11, 0, false, 11},
      {5000, 230, 1001, 4990, true, 1001},  // past the end stays on the last page
      {10, 230, 700, 0, false, 0},   // exactly fits: the slider goes back to 0
      {3, 230, 700, 0, false, 0},    // shorter than the control
      {0, 230, 700, 0, false, 0},    // empty list
      {11, 240, 1000, 0, false, 1000},  // scrollable, but no whole row hidden
  };
  for (const Case& c : cases) {
    const ListScrollPosition p = SyncListToSlider({c.rows, kPitch, c.height, kMax}, c.slider);
    EXPECT_EQ(p.top_row, c.top) << c.rows << " rows, slider " << c.slider;
    EXPECT_EQ(p.bottom_aligned, c.bottom_aligned) << c.rows << " rows, slider " << c.slider;
    EXPECT_EQ(p.slider_value, c.slider_shown) << c.rows << " rows, slider " << c.slider;
  }
  EXPECT_EQ(SyncListToSlider({100, 0, 230, kMax}, 500).top_row, 0);  // rows without height
  EXPECT_EQ(SyncListToSlider({100, kPitch, 230, 0}, 0).top_row, 0);  // slider without range
}

TEST(ListScroll, StepsMoveOneRowOfSliderAndStopAtTheEnds) {
  struct Case {
    int rows, height, slider;
    int up, down;
  };
  const Case cases[] = {
      {100, 230, 500, 488, 511},  // step 1000 / 90
      {100, 230, 5, 0, 16},
      {100, 230, 995, 983, 1001},  // beyond the maximum: maximum plus one
      {100, 230, 1001, 989, 1001},
      {11, 240, 500, 0, 1001},     // nothing hidden: one step goes to either end
      {5000, 230, 500, 499, 501},  // more hidden rows than slider units: one unit
      {5000, 230, 1000, 999, 1001},
  };
  for (const Case& c : cases) {
    const ListGeometry list{c.rows, kPitch, c.height, kMax};
    EXPECT_EQ(ScrollListUp(list, c.slider), c.up) << c.rows << " rows, slider " << c.slider;
    EXPECT_EQ(ScrollListDown(list, c.slider), c.down) << c.rows << " rows, slider " << c.slider;
  }
  for (const ListGeometry& short_list : {ListGeometry{10, kPitch, 230, kMax}, ListGeometry{0, 0, 230, kMax}}) {
    EXPECT_EQ(ScrollListUp(short_list, 300), std::nullopt);
    EXPECT_EQ(ScrollListDown(short_list, 300), std::nullopt);
  }
  EXPECT_EQ(ScrollListDown({100, kPitch, 230, 0}, 0), 0);  // a slider without range stays
}

TEST(ListScroll, WalkingDownReachesEveryPageAndTheLastRow) {
  const ListGeometry list{100, kPitch, 230, kMax};
  int slider = 0, previous_top = -1, steps = 0;
  while (slider <= kMax && steps < 1000) {
    const int top = SyncListToSlider(list, slider).top_row;
    EXPECT_GE(top, previous_top);
    EXPECT_LE(top - previous_top, 2);
    previous_top = top;
    slider = *ScrollListDown(list, slider);
    ++steps;
  }
  EXPECT_EQ(SyncListToSlider(list, slider).top_row, HiddenRows(list));
}

}  // namespace
}  // namespace tarvix
