// The drive as the map draws it: which samples become points, their speed bands, the text handed to the page, and
// the click messages the page sends back.
#include "map/track_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "telemetry/telemetry_reader.h"

namespace tarvix {
namespace {

GpsRecord Record(double latitude, char ns, double longitude, char ew, double knots) {
  GpsRecord record{};
  record.latitude = latitude;
  record.longitude = longitude;
  record.latitude_hemisphere = ns;
  record.longitude_hemisphere = ew;
  record.speed_knots = knots;
  return record;
}

TEST(TrackLine, SpeedBandsFollowTheSpeedText) {
  // The speed text truncates knots × 1.852; 16.2 knots shows 30 km/h, 16.19 knots 29.
  const std::pair<double, int> cases[] = {{0, 0},     {16.19, 0}, {16.2, 1},  {32.39, 1}, {32.4, 2},
                                          {48.6, 3},  {64.8, 4},  {299, 4},   {301, 0},   {-5, 0},
                                          {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& [knots, band] : cases) EXPECT_EQ(SpeedBand(knots), band) << knots << " knots";
}

TEST(TrackLine, PointsAreTheSamplesWithAUsablePosition) {
  TelemetryTrack track;
  track.gps = {
      Record(3720.6339, 'N', 12706.3599, 'E', 10),   // 0
      Record(0, 'N', 12706.3599, 'E', 10),           // zero latitude: the page ignores it
      Record(9500, 'N', 12706.3599, 'E', 10),        // beyond the range: shown as zero
      Record(3720.6339, 'S', 18000.5, 'W', 10),      // beyond the range
      Record(3720.6339, 'S', 12706.3599, 'W', 40),   // 4: south and west
      Record(0.00001, 'N', 12706.3599, 'E', 40),     // prints as 0.000000
      Record(std::numeric_limits<double>::infinity(), 'N', 12706.3599, 'E', 40),
  };
  const std::vector<TrackPoint> points = TrackPointsOf(track);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].sample, 0);
  EXPECT_NEAR(points[0].latitude, 37.343898, 1e-9);
  EXPECT_NEAR(points[0].longitude, 127.105998, 1e-9);
  EXPECT_EQ(points[0].speed_band, 0);
  EXPECT_EQ(points[1].sample, 4);
  EXPECT_NEAR(points[1].latitude, -37.343898, 1e-9);
  EXPECT_NEAR(points[1].longitude, -127.105998, 1e-9);
  EXPECT_EQ(points[1].speed_band, 2);
  EXPECT_EQ(TrackPointsText(points), "[[37.343898,127.105998,0,0],[-37.343898,-127.105998,4,2]]");
  EXPECT_EQ(TrackPointsText({}), "[]");
}

TEST(TrackLine, ClickMessagesAreSampleIndexesAndNothingElse) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"0", 0},       {"39", 39},          {"007", 7},          {"40", std::nullopt},    {"", std::nullopt},
      {"-1", std::nullopt}, {" 1", std::nullopt}, {"1.5", std::nullopt}, {"1e1", std::nullopt}, {"0x1", std::nullopt},
      {"12345678901234567890", std::nullopt}, {"alert(1)", std::nullopt},
  };
  for (const auto& [message, sample] : cases) EXPECT_EQ(SampleOfTrackMessage(message, 40), sample) << message;
  EXPECT_EQ(SampleOfTrackMessage(std::string("1\0", 2), 40), std::nullopt);
  EXPECT_EQ(SampleOfTrackMessage("0", 0), std::nullopt);
}

}  // namespace
}  // namespace tarvix
