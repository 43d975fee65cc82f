// The time texts and loading bar for player 0's position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "playback/time_display.h"

namespace tarvix {
namespace {

TEST(TimeDisplay, MinutesAndSecondsOfPlayedAndTotalTimeWithoutHours) {
  struct Case {
    double position;
    int duration_ms;
    const char* played;
    const char* total;
  };
  // Parts of a second are cut off, not rounded: half of 3000 ms is 1500 ms and shows 00:01. In the
  // long case the total is 4510 s, or 75:10, shown as 15:10, and half of it is 2255 s, or 37:35.
  const Case cases[] = {
      {0.0, 3000, "00:00", "/00:03"},
      {0.5, 3000, "00:01", "/00:03"},
      {1.0, 3000, "00:03", "/00:03"},
      {0.5, (75 * 60 + 10) * 1000, "37:35", "/15:10"},  // 1:15:10 shows without its hour
      {0.999, 59999, "00:59", "/00:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const TimeDisplay shown = TimeDisplayFor(c.position, c.duration_ms);
    EXPECT_EQ(shown.played, c.played);
    EXPECT_EQ(shown.total, c.total);
  }
}

TEST(TimeDisplay, LoadingBarIsPerCentLessOneFromThreePerCent) {
  const struct {
    double position;
    // The bar jumps from 0 to 2: 2.9 per cent is still below the threshold, while 3 per cent gives
    // 3 - 1.
    int bar;
  } cases[] = {{0.0, 0}, {0.029, 0}, {0.03, 2}, {0.5, 49}, {1.0, 99}};
  for (const auto& c : cases) EXPECT_EQ(TimeDisplayFor(c.position, 3000).loading_bar, c.bar) << c.position;
}

TEST(TimeDisplay, PositionsOfAStoppedPlayerAndNonsenseShowTheStart) {
  // A position beyond the end, such as 1.5, falls back to the start and is not clamped to the end.
  // The total does not depend on the position and stays right.
  for (const double position : {-1.0, 1.5, std::nan(""), std::numeric_limits<double>::infinity()}) {
    const TimeDisplay shown = TimeDisplayFor(position, 3000);
    EXPECT_EQ(shown.played, "00:00") << position;
    EXPECT_EQ(shown.total, "/00:03");
    EXPECT_EQ(shown.loading_bar, 0);
  }
  // A negative length counts as zero.
  EXPECT_EQ(TimeDisplayFor(0.5, -5000).total, "/00:00");
  EXPECT_EQ(TimeDisplayFor(1.0, std::numeric_limits<int>::max()).played, "31:23");  // 596 h 31 min 23 s
}

}  // namespace
}  // namespace tarvix
