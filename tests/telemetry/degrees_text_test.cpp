// Degrees from NMEA values and their texts: six decimals in every locale, and the range check of the position's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "telemetry/degrees_text.h"
#include "telemetry/start_position.h"

namespace tarvix {
namespace {

using Texts = std::vector<std::string>;

TEST(DegreesText, NmeaToDegreesAndSixDecimals) {
  // A value packs whole degrees times 100 plus minutes: 3720.6339 is 37 degrees and 20.6339 / 60 =
  // 0.343898. The sign applies to both parts, and 45.5 is minutes alone, 45.5 / 60 = 0.758333.
  const std::pair<double, const char*> cases[] = {
      {3720.6339, "37.343898"},   {12706.3599, "127.105998"}, {-3720.6339, "-37.343898"},
      {-12706.3599, "-127.105998"}, {3759.9999, "37.999998"}, {45.5, "0.758333"},
      {-45.5, "-0.758333"},       {0.0, "0.000000"},          {9000.0, "90.000000"},
      {-18000.0, "-180.000000"},
  };
  for (const auto& [nmea, text] : cases) EXPECT_EQ(FormatDegrees(NmeaToDegrees(nmea)), text) << nmea;
  // Large values must not switch to exponent notation or be cut: this text needs 28 characters.
  EXPECT_EQ(FormatDegrees(1e20), "100000000000000000000.000000");
}

TEST(DegreesText, MovePosArgumentsAreRangeCheckedDegrees) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Latitude and longitude are checked separately against 90 and 180 degrees, and the one out of
  // range becomes zero: 9500 costs only the latitude. The limits themselves pass, but 9000.5 is 90
  // + 0.5 / 60 = 90.008333 and does not.
  const struct {
    double latitude, longitude;
    Texts expected;
  } cases[] = {
      {kStartLatitudeNmea, kStartLongitudeNmea, {"37.343898", "127.105998"}},
      {-3720.6339, -12706.3599, {"-37.343898", "-127.105998"}},
      {9500, 12706.3599, {"0.000000", "127.105998"}},
      {9000.5, -18000.5, {"0.000000", "0.000000"}},
      {-9000.5, 18000.5, {"0.000000", "0.000000"}},
      {9000, -18000, {"90.000000", "-180.000000"}},
      {nan, -inf, {"0.000000", "0.000000"}},
      {0, 0, {"0.000000", "0.000000"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MovePosArguments(c.latitude, c.longitude), c.expected) << c.latitude << ", " << c.longitude;
}

}  // namespace
}  // namespace tarvix
