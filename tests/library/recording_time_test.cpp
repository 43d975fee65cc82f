/*
 * Checks how a recording's start time is read from the end of its path, and how playback time is
 * added to it to give the moment on screen. A path without a real date and time has no start, and
 * its moment text is empty.
 */
#include "library/recording_time.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

TEST(RecordingStart, ReadsTheSixTimeFieldsOfTheNamesTail) {
  const std::pair<const char*, RecordingClock> cases[] = {
      {"Event_15_05_21_13_09_12.ts", {2015, 5, 21, 13, 9, 12}},
      {"/media/u/CARD/Rec/20150521_001/Rec_15_05_21_13_08_51.ts", {2015, 5, 21, 13, 8, 51}},
      {"Parking_09-12-31-23-59-59.TS", {2009, 12, 31, 23, 59, 59}},  // any separator, any extension case
      {"16_02_29_00_00_00.ts", {2016, 2, 29, 0, 0, 0}},              // exactly twenty characters; a leap day
  };
  for (const auto& [path, clock] : cases) {
    const auto start = RecordingStartOf(path);
    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(start.has_value()) << path;
    EXPECT_EQ(ClockText(*start), ClockText(clock)) << path;
  }
}

TEST(RecordingStart, NothingWithoutARealDateAndTime) {
  // Fields are checked against the calendar: 29 February is refused for 2015 but accepted for 2016
  // above. Hour 24, minute 60 and second 60 are each one past the end.
  for (const char* path : {"", "1.ts", "/media/u/CARD/setting/setup.old", "Rec_15_05_2x_13_08_51.ts",
                           "Rec_15_13_21_13_08_51.ts", "Rec_15_02_29_13_08_51.ts", "Rec_15_05_00_13_08_51.ts",
                           "Rec_15_05_21_24_08_51.ts", "Rec_15_05_21_13_60_51.ts", "Rec_15_05_21_13_08_60.ts"})
    EXPECT_FALSE(RecordingStartOf(path).has_value()) << path;
}

TEST(MomentText, AddsThePlaybackTimeAcrossDayMonthAndYearEnds) {
  struct Case {
    const char* path;
    std::int64_t elapsed_ms;
    const char* text;
  };
  // Milliseconds round down to whole seconds: 3999 adds 3. For -1 that means one second back;
  // cutting toward zero would leave the start unchanged.
  const Case cases[] = {
      {"Event_15_05_21_13_09_12.ts", 0, "2015-05-21 13:09:12"},
      {"Event_15_05_21_13_09_12.ts", 3999, "2015-05-21 13:09:15"},  // whole seconds only
      {"Event_15_05_21_13_09_12.ts", 48000, "2015-05-21 13:10:00"},
      {"Rec_15_05_21_23_59_30.ts", 45000, "2015-05-22 00:00:15"},
      {"Rec_16_02_28_23_59_59.ts", 1000, "2016-02-29 00:00:00"},
      {"Rec_15_02_28_23_59_59.ts", 1000, "2015-03-01 00:00:00"},
      {"Rec_15_12_31_23_59_59.ts", 1000, "2016-01-01 00:00:00"},
      {"Rec_15_05_21_13_09_12.ts", 3 * 3600 * 1000, "2015-05-21 16:09:12"},
      {"Rec_15_01_01_00_00_00.ts", -1, "2014-12-31 23:59:59"},  // a moment before the start
      {"setup.old", 1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MomentText(c.path, c.elapsed_ms), c.text) << c.path << " + " << c.elapsed_ms;
}

}  // namespace
}  // namespace tarvix
