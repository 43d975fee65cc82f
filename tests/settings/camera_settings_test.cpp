// The clock texts offered when the user turns the clock option on.
#include <gtest/gtest.h>

#include "settings/camera_settings.h"

namespace tarvix {
namespace {

// Converts to the bases of std::tm, which counts years from 1900 and months from 0: 2013 and 3
// become 113 and 2. The other fields keep their plain values.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(ClockTexts, PaddedFromTheLocalTime) {
  const ClockTexts morning = ClockTextsFor(LocalTime(2013, 3, 1, 9, 5, 7));
  EXPECT_EQ(std::vector<std::string>({morning.year, morning.month, morning.day, morning.hour, morning.minute,
                                      morning.second}),
            std::vector<std::string>({"2013", "03", "01", "09", "05", "07"}));
  // Second 60, which std::tm allows for a leap second, must come through as "60", neither wrapped
  // nor clamped.
  const ClockTexts night = ClockTextsFor(LocalTime(2099, 12, 31, 23, 59, 60));
  EXPECT_EQ(std::vector<std::string>({night.year, night.month, night.day, night.hour, night.minute, night.second}),
            std::vector<std::string>({"2099", "12", "31", "23", "59", "60"}));
}

}  // namespace
}  // namespace tarvix
