// What the views of a drive are made from: the drive list's texts, the drive's samples laid out evenly over its
// time for the graphs and the map, and the speed graph's line.
#include <gtest/gtest.h>

#include "drive/drive_graph_track.h"
#include "drive/drive_texts.h"
#include "drive/speed_graph.h"
#include "telemetry/nmea.h"

namespace tarvix {
namespace {

GpsRecord Fix(double speed_kmh) {
  GpsRecord gps{};
  gps.latitude = 3720.0;
  gps.longitude = 12706.0;
  gps.latitude_hemisphere = 'N';
  gps.longitude_hemisphere = 'E';
  gps.speed_knots = speed_kmh / kKmhPerKnot;
  return gps;
}

TEST(DriveTexts, RowTextsInTheUnitShown) {
  DriveFigures figures;
  figures.distance_km = 12.39;
  figures.top_kmh = 98.7;
  DriveFigures parked;
  parked.distance_km = 0;
  struct Case {
    std::optional<DriveFigures> figures;
    SpeedUnit unit;
    const char* distance;
    const char* top;
  } cases[] = {
      {figures, SpeedUnit::kKmh, "12.3 km", "98 km/h"},
      {figures, SpeedUnit::kMph, "7.6 mi", "61 mph"},
      {parked, SpeedUnit::kKmh, "0.0 km", "-"},
      {std::nullopt, SpeedUnit::kKmh, "\xE2\x80\xA6", "\xE2\x80\xA6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriveDistanceText(c.figures, c.unit), c.distance);
    EXPECT_EQ(DriveTopSpeedText(c.figures, c.unit), c.top);
  }
  EXPECT_EQ(DriveDurationText(245999), "4:05");
  EXPECT_EQ(DriveDurationText(3723000), "1:02:03");
  Drive drive;
  drive.start = {2015, 5, 21, 23, 58, 30};
  EXPECT_EQ(DriveStartText(drive), "2015-05-21 23:58");
}

TEST(DriveGraphTrack, AGapBetweenRecordingsGetsEmptySlotsSoSlotsKeepStepWithTime) {
  // Two recordings sampled once a second, the second starting 10 s after the first's last sample.
  std::vector<DriveSample> samples;
  for (int i = 0; i < 5; ++i) samples.push_back({i * 1000, 0, i * 1000, Fix(50), {}});
  for (int i = 0; i < 3; ++i) samples.push_back({14000 + i * 1000, 1, i * 1000, Fix(60), {}});
  const DriveGraphTrack track = MakeDriveGraphTrack(samples);
  ASSERT_EQ(track.drive_ms.size(), 5u + 9u + 3u);
  ASSERT_EQ(track.telemetry->gps.size(), track.drive_ms.size());
  EXPECT_EQ(track.telemetry->gsensor.size(), track.drive_ms.size());
  for (std::size_t i = 1; i < track.drive_ms.size(); ++i) EXPECT_EQ(track.drive_ms[i] - track.drive_ms[i - 1], 1000);
  EXPECT_FALSE(SpeedKmhOf(track.telemetry->gps[7]));  // in the gap: no speed, no position for the map
  EXPECT_TRUE(SpeedKmhOf(track.telemetry->gps[14]));
  struct Case {
    std::int64_t at_ms;
    std::int32_t slot;
  } cases[] = {{-500, 0}, {0, 0}, {2500, 2}, {9000, 9}, {14000, 14}, {99000, 16}};
  for (const Case& c : cases) EXPECT_EQ(track.SlotAt(c.at_ms), c.slot) << c.at_ms;
  EXPECT_EQ(track.DriveTimeOfSlot(14), std::optional<std::int64_t>(14000));
  EXPECT_FALSE(track.DriveTimeOfSlot(17));
  EXPECT_FALSE(track.DriveTimeOfSlot(-1));
  EXPECT_EQ(MakeDriveGraphTrack({}).SlotAt(0), -1);
}

TEST(SpeedGraph, TheLineRisesWithTheSpeedAndBreaksWhereNoSpeedIsKnown) {
  std::vector<GpsRecord> gps;
  for (int i = 0; i < 100; ++i) gps.push_back(Fix(i));  // 0 to 99 km/h
  gps.push_back(GpsRecord{});                           // no fix
  for (int i = 0; i < 10; ++i) gps.push_back(Fix(30));
  const SpeedGraph graph = SpeedGraphGeometry(gps, SpeedUnit::kKmh);
  EXPECT_EQ(graph.scale_top, 100);
  ASSERT_EQ(graph.runs.size(), 2u);
  const GraphPoint first = graph.runs[0].front(), top = graph.runs[0].back();
  EXPECT_EQ(first.y, kSpeedGraphHeight - 1);
  EXPECT_LE(top.y, 2);
  EXPECT_EQ(first.x, GraphX(0, 111));
  EXPECT_EQ(graph.runs[1].front().x, GraphX(101, 111));
  for (std::size_t i = 1; i < graph.runs[0].size(); ++i) EXPECT_LE(graph.runs[0][i].y, graph.runs[0][i - 1].y);

  const SpeedGraph mph = SpeedGraphGeometry(gps, SpeedUnit::kMph);
  EXPECT_EQ(mph.scale_top, 80);  // 99 km/h is 61.5 mph
  EXPECT_TRUE(SpeedGraphGeometry({GpsRecord{}}, SpeedUnit::kKmh).Empty());
  // Thousands of samples are drawn with a few points a column.
  const SpeedGraph dense = SpeedGraphGeometry(std::vector<GpsRecord>(100000, Fix(40)), SpeedUnit::kKmh);
  ASSERT_EQ(dense.runs.size(), 1u);
  EXPECT_LE(dense.runs[0].size(), 4u * kSpeedGraphWidth);
}

}  // namespace
}  // namespace tarvix
