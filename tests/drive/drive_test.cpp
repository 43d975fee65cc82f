// Drives from names and lengths, the mapping between drive and recording time, and a drive's figures.
#include "drive/drive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "drive/drive_track.h"
#include "recording_kit/drive_simulator.h"

namespace tarvix {
namespace {

// "YY_MM_DD_hh_mm_ss" of a recording of `kind` and its length (none: unreadable).
CardRecording Made(RecordingKind kind, const std::string& time, std::optional<std::int32_t> length_ms = 60000) {
  const std::string prefix = kind == RecordingKind::Rec ? "Rec_" : kind == RecordingKind::Event ? "Event_" : "Parking_";
  const std::string folder = kind == RecordingKind::Rec ? "Rec/20" + time.substr(0, 2) + time.substr(3, 2) +
                                                              time.substr(6, 2) + "_001/"
                             : kind == RecordingKind::Event ? "Event/"
                                                            : "Parking/";
  CardRecording r{"/card/" + folder + prefix + time + ".ts", kind, {}, length_ms};
  r.start = *RecordingStartOf(r.path);
  return r;
}
CardRecording Rec(const std::string& time, std::optional<std::int32_t> length_ms = 60000) {
  return Made(RecordingKind::Rec, time, length_ms);
}

// Each drive as the times of its recordings' names.
std::vector<std::vector<std::string>> Shape(const DriveGrouping& grouping) {
  std::vector<std::vector<std::string>> shape;
  for (const Drive& drive : grouping.drives) {
    shape.emplace_back();
    for (const DrivePart& part : drive.parts) shape.back().push_back(part.path.substr(part.path.size() - 20, 17));
  }
  return shape;
}

struct GroupingCase {
  const char* name;
  std::vector<CardRecording> recordings;
  std::vector<std::vector<std::string>> drives;
};

TEST(DriveGrouping, JoinsRecordingsThatFollowWithinAMinute) {
  const GroupingCase cases[] = {
      {"a gap just under a minute joins", {Rec("15_05_21_13_00_00", 60500), Rec("15_05_21_13_02_00")},
       {{"15_05_21_13_00_00", "15_05_21_13_02_00"}}},
      {"a gap of exactly a minute joins", {Rec("15_05_21_13_00_00", 60000), Rec("15_05_21_13_02_00")},
       {{"15_05_21_13_00_00", "15_05_21_13_02_00"}}},
      {"a gap just over a minute splits", {Rec("15_05_21_13_00_00", 59500), Rec("15_05_21_13_02_00")},
       {{"15_05_21_13_00_00"}, {"15_05_21_13_02_00"}}},
      {"one recording missing in the middle leaves a minute's gap: one drive",
       {Rec("15_05_21_13_00_00"), Rec("15_05_21_13_01_00"), Rec("15_05_21_13_03_00")},
       {{"15_05_21_13_00_00", "15_05_21_13_01_00", "15_05_21_13_03_00"}}},
      {"two missing split the drive", {Rec("15_05_21_13_00_00"), Rec("15_05_21_13_01_00"), Rec("15_05_21_13_04_00")},
       {{"15_05_21_13_00_00", "15_05_21_13_01_00"}, {"15_05_21_13_04_00"}}},
      {"an unreadable recording is left out; the gap it leaves decides",
       {Rec("15_05_21_13_00_00", 59000), Rec("15_05_21_13_01_00", std::nullopt), Rec("15_05_21_13_02_00")},
       {{"15_05_21_13_00_00"}, {"15_05_21_13_02_00"}}},
      {"across midnight, in two date folders",
       {Rec("15_05_21_23_58_30"), Rec("15_05_21_23_59_30"), Rec("15_05_22_00_00_30")},
       {{"15_05_21_23_58_30", "15_05_21_23_59_30", "15_05_22_00_00_30"}}},
      {"across a year's end and in any input order", {Rec("16_01_01_00_00_10"), Rec("15_12_31_23_59_30")},
       {{"15_12_31_23_59_30", "16_01_01_00_00_10"}}},
      {"parking and event recordings are no parts of a drive",
       {Rec("15_05_21_13_00_00"), Made(RecordingKind::Parking, "15_05_21_13_01_00"),
        Made(RecordingKind::Event, "15_05_21_13_02_00"), Rec("15_05_21_13_03_00")},
       {{"15_05_21_13_00_00"}, {"15_05_21_13_03_00"}}},
  };
  for (const GroupingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shape(GroupDrives(c.recordings)), c.drives);
  }
}

TEST(DriveGrouping, PlacesEventRecordingsOnTheDriveTheyBeganIn) {
  const DriveGrouping grouping = GroupDrives({
      Rec("15_05_21_23_59_00"), Rec("15_05_22_00_00_00"),
      Made(RecordingKind::Event, "15_05_22_00_00_45", 20000),   // inside the second recording
      Made(RecordingKind::Event, "15_05_21_23_58_59", 20000),   // a second before the drive
      Made(RecordingKind::Event, "15_05_22_00_01_00", 20000),   // at its very end
      Made(RecordingKind::Event, "15_05_22_00_05_00", 20000),   // long after
      Made(RecordingKind::Event, "15_05_22_00_00_50", std::nullopt),
      Made(RecordingKind::Parking, "15_05_22_00_00_40"),
  });
  ASSERT_EQ(grouping.drives.size(), 1u);
  const Drive& drive = grouping.drives[0];
  EXPECT_EQ(ClockText(drive.start), "2015-05-21 23:59:00");
  EXPECT_EQ(ClockText(drive.End()), "2015-05-22 00:01:00");
  ASSERT_EQ(drive.events.size(), 2u);
  EXPECT_EQ(drive.events[0].offset_ms, 105000);
  EXPECT_EQ(drive.events[1].offset_ms, 120000);
  ASSERT_EQ(grouping.loose_events.size(), 2u);
  EXPECT_EQ(ClockText(grouping.loose_events[0].start), "2015-05-21 23:58:59");
  ASSERT_EQ(grouping.unreadable.size(), 1u);
  EXPECT_EQ(grouping.unreadable[0].kind, RecordingKind::Event);
}

TEST(DriveGrouping, ReadsOnlyTheLengthsThatDecide) {
  // A day of the camera: runs of one-minute recordings, names a minute or a second more apart, a 20 s break inside
  // a drive, a recording that cannot be read where its length decides, and an event.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> files = {
      {"15_05_21_13_00_00", 59500}, {"15_05_21_13_01_00", 60000}, {"15_05_21_13_02_01", 59000},
      {"15_05_21_13_03_20", 60000}, {"15_05_21_13_04_20", 60000},  // 20 s after the previous ended: one drive
      {"15_05_21_13_30_00", 60000}, {"15_05_21_13_31_00", std::nullopt},  // the second drive's last is unreadable
      {"15_05_21_14_00_00", 30000}};
  std::vector<CardRecording> known, unread;
  std::map<std::string, std::optional<std::int32_t>> lengths;
  for (const auto& [time, length] : files) {
    known.push_back(Rec(time, length));
    unread.push_back(Rec(time));
    unread.back().length_read = false;
    lengths[unread.back().path] = length;
  }
  known.push_back(Made(RecordingKind::Event, "15_05_21_13_31_30", 20000));
  unread.push_back(Made(RecordingKind::Event, "15_05_21_13_31_30"));
  unread.back().length_read = false;

  std::vector<std::string> asked;
  const LengthReader read = [&](const std::string& path) {
    asked.push_back(path);
    return lengths.at(path);
  };
  const DriveGrouping all_read = GroupDrives(known);
  DriveGrouping lazy = GroupDrives(unread, read);
  EXPECT_EQ(Shape(lazy), Shape(all_read));
  EXPECT_EQ(Shape(lazy), (std::vector<std::vector<std::string>>{
                             {"15_05_21_13_00_00", "15_05_21_13_01_00", "15_05_21_13_02_01", "15_05_21_13_03_20",
                              "15_05_21_13_04_20"},
                             {"15_05_21_13_30_00"},
                             {"15_05_21_14_00_00"}}));
  ASSERT_EQ(lazy.unreadable.size(), 1u);
  EXPECT_EQ(lazy.unreadable[0].path, unread[6].path);
  // The event began after the second drive's only readable recording ended.
  EXPECT_EQ(lazy.loose_events.size(), 1u);
  EXPECT_EQ(all_read.loose_events.size(), 1u);
  for (std::size_t d = 0; d < lazy.drives.size(); ++d) EXPECT_EQ(lazy.drives[d].DurationMs(), all_read.drives[d].DurationMs());

  // Asked: where the next start is over a minute later (13:01:00, 13:02:01, 13:04:20, 13:31:00, then 13:30:00 once
  // 13:31:00 proved unreadable) and the card's last.
  std::vector<std::string> expected_asked;
  for (int i : {1, 2, 4, 6, 5, 7}) expected_asked.push_back(unread[static_cast<std::size_t>(i)].path);
  EXPECT_EQ(asked, expected_asked);
  std::vector<std::string> decides;
  for (std::size_t i : RecordingsWhoseLengthDecides(unread)) decides.push_back(unread[i].path);
  EXPECT_EQ(decides, (std::vector<std::string>{unread[1].path, unread[2].path, unread[4].path, unread[6].path,
                                               unread[7].path}));

  // The others stand in until the next start, and are read when wanted.
  Drive& first = lazy.drives[0];
  EXPECT_FALSE(first.parts[0].length_known);
  EXPECT_EQ(first.parts[0].length_ms, 60000);
  EXPECT_TRUE(first.parts[1].length_known);
  EXPECT_FALSE(first.parts[3].length_known);
  ReadUnknownLengths(first, read);
  for (std::size_t p = 0; p < first.parts.size(); ++p) {
    EXPECT_TRUE(first.parts[p].length_known);
    EXPECT_EQ(first.parts[p].length_ms, all_read.drives[0].parts[p].length_ms);
  }
}

TEST(DriveTime, MapsEveryMomentToTheRecordingThatHoldsIt) {
  // 0–60.5 s, 60–120 s (the name's whole second makes it overlap the first), a gap, 150–160 s.
  const Drive drive =
      GroupDrives({Rec("15_05_21_13_00_00", 60500), Rec("15_05_21_13_01_00"), Rec("15_05_21_13_02_30", 10000)})
          .drives.at(0);
  ASSERT_EQ(drive.parts.size(), 3u);
  EXPECT_EQ(drive.DurationMs(), 160000);
  struct Case {
    std::int64_t drive_ms;
    std::optional<DrivePlace> place, or_next;
  };
  const Case cases[] = {
      {-1, std::nullopt, DrivePlace{0, 0}},
      {0, DrivePlace{0, 0}, DrivePlace{0, 0}},
      {59999, DrivePlace{0, 59999}, DrivePlace{0, 59999}},
      {60000, DrivePlace{1, 0}, DrivePlace{1, 0}},  // the overlap belongs to the later recording
      {60400, DrivePlace{1, 400}, DrivePlace{1, 400}},
      {119999, DrivePlace{1, 59999}, DrivePlace{1, 59999}},
      {120000, std::nullopt, DrivePlace{2, 0}},  // in the gap
      {149999, std::nullopt, DrivePlace{2, 0}},
      {155000, DrivePlace{2, 5000}, DrivePlace{2, 5000}},
      {160000, std::nullopt, std::nullopt},  // the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive_ms);
    EXPECT_EQ(PlaceInDrive(drive, c.drive_ms), c.place);
    EXPECT_EQ(PlaceInDriveOrNext(drive, c.drive_ms), c.or_next);
    if (c.place) {
      EXPECT_EQ(DriveTimeOf(drive, *c.place), c.drive_ms);
    }
  }
}

// A track of `seconds` at 10 samples a second heading north from Seoul at `kmh`; `fix` false writes what a camera
// without a fix writes.
TelemetryTrack NorthboundTrack(double start_latitude, double seconds, double kmh, bool fix = true) {
  TelemetryTrack track;
  track.result = TelemetryReadResult::kRead;
  track.duration_ms = static_cast<std::int32_t>(seconds * 1000);
  const int count = static_cast<int>(seconds * 10);
  for (int i = 0; i < count; ++i) {
    const double metres = kmh / 3.6 * i / 10.0;
    GpsRecord gps = kit::MakeGpsRecord(start_latitude + metres / 111194.93, 127.0, kmh / 1.852);
    if (!fix) std::memset(&gps, 0, sizeof gps);
    track.gps.push_back(gps);
    GSensorRecord g{};
    track.gsensor.push_back(g);
  }
  return track;
}

TEST(DriveFigures, DistanceAndSpeedsComeFromTheWholeDrive) {
  const Drive drive = GroupDrives({Rec("15_05_21_13_00_00"), Rec("15_05_21_13_01_00"), Rec("15_05_21_13_02_00"),
                                   Rec("15_05_21_13_03_00")})
                          .drives.at(0);
  // 36 km/h for a minute (600 m), 72 km/h for a minute (1200 m), a minute without a fix while still moving at
  // 72 km/h (its 1200 m are bridged by the straight line to the next fix), then parked with the fix wandering.
  const double start = 37.0;
  const double second = start + 600 / 111194.93, third = second + 1200 / 111194.93, fourth = third + 1200 / 111194.93;
  std::vector<TelemetryTrack> tracks = {NorthboundTrack(start, 60, 36), NorthboundTrack(second, 60, 72),
                                        NorthboundTrack(third, 60, 72, false), NorthboundTrack(fourth, 60, 0)};
  for (std::size_t i = 0; i < tracks[3].gps.size(); ++i) {
    tracks[3].gps[i] = kit::MakeGpsRecord(fourth + (i % 7) * 3e-5, 127.0 + (i % 5) * 3e-5, (i % 3) * 0.3);
  }
  const std::vector<DriveSample> track = BuildDriveTrack(drive, tracks);
  ASSERT_EQ(track.size(), 2400u);
  EXPECT_EQ(track[600].drive_ms, 60000);
  EXPECT_EQ(track[600].part, 1u);
  EXPECT_EQ(track[601].recording_ms, 100);

  const DriveFigures figures = MeasureDrive(drive, track);
  EXPECT_EQ(figures.duration_ms, 240000);
  EXPECT_NEAR(figures.distance_km, 3.0, 0.01);
  EXPECT_NEAR(figures.top_kmh.value_or(0), 72, 1e-6);
  // Three minutes with a fix: 36, 72 and about 0 km/h.
  EXPECT_NEAR(figures.average_kmh.value_or(0), 36, 0.5);

  EXPECT_FALSE(MeasureDrive(drive, {}).top_kmh);
}

}  // namespace
}  // namespace tarvix
