/*
 * Checks that the signed latitude and longitude helpers take their sign from the hemisphere
 * letters in a GPS record.
 */
#include "telemetry/nmea.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvix {
namespace {

struct HemisphereCase {
  char latitude;
  char longitude;
  double latitude_sign;
  double longitude_sign;
};

TEST(SignedNmea, SouthAndWestAloneMakeValuesNegative) {
  // The mixed rows show that each axis follows its own letter. Lowercase letters and zero bytes
  // leave values positive.
  const HemisphereCase cases[] = {
      {'N', 'E', 1, 1}, {'S', 'W', -1, -1}, {'S', 'E', -1, 1}, {'N', 'W', 1, -1}, {'s', 'w', 1, 1}, {0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    GpsRecord gps;
    std::memset(&gps, 0, sizeof gps);
    gps.latitude = 3720.6339;
    gps.longitude = 12706.3599;
    gps.latitude_hemisphere = c.latitude;
    gps.longitude_hemisphere = c.longitude;
    EXPECT_EQ(SignedLatitudeNmea(gps), c.latitude_sign * 3720.6339) << c.latitude;
    EXPECT_EQ(SignedLongitudeNmea(gps), c.longitude_sign * 12706.3599) << c.longitude;
  }
}

}  // namespace
}  // namespace tarvix
