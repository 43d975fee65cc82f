// Recordings from the recording maker, read back through the telemetry reader and checked against
// the ground truth the maker wrote.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/ts_demuxer.h"
#include "recording_kit/ground_truth.h"
#include "telemetry/gsensor_graph.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/nmea.h"
#include "telemetry/telemetry_reader.h"

namespace fs = std::filesystem;

namespace tarvix {
namespace {

using test::MakeTestRecording;
using test::TempDir;

kit::GroundTruth TruthOf(const fs::path& recording) {
  kit::GroundTruth truth;
  EXPECT_TRUE(kit::ReadGroundTruth(fs::path(recording).replace_extension(".truth").string(), &truth));
  return truth;
}

void ExpectMatchesTruth(const TelemetryTrack& track, const kit::GroundTruth& truth) {
  ASSERT_EQ(track.gps.size(), truth.samples.size());
  for (std::size_t i = 0; i < truth.samples.size(); ++i) {
    const auto& want = truth.samples[i];
    EXPECT_EQ(track.gps[i].latitude, want.gps.latitude) << "sample " << i;
    EXPECT_EQ(track.gps[i].longitude, want.gps.longitude) << "sample " << i;
    EXPECT_EQ(track.gps[i].latitude_hemisphere, want.gps.latitude_hemisphere);
    EXPECT_EQ(track.gps[i].longitude_hemisphere, want.gps.longitude_hemisphere);
    EXPECT_EQ(track.gps[i].speed_knots, want.gps.speed_knots);
    EXPECT_EQ(track.gsensor[i].a0, want.gsensor.a0);
    EXPECT_EQ(track.gsensor[i].a1, want.gsensor.a1);
    EXPECT_EQ(track.gsensor[i].a2, want.gsensor.a2);
  }
}

struct VariantCase {
  const char* name;
  std::vector<std::string> options;
  std::size_t lost;   // samples the damage must cost
  bool odd;           // 135- and 137-byte packets written
  bool telemetry;
  bool lost_grid = false;  // the reader must find the packet grid again
};

const VariantCase kVariants[] = {
    {"Plain", {}, 0, false, true},
    {"SplitOverManyPacketsWithOddLengths", {"--split", "20", "--odd-lengths"}, 0, true, true},
    {"DamagedPacketInTheMiddle", {"--damage", "telemetry"}, 1, false, true},
    {"LostSyncInTheMiddle", {"--damage", "sync", "--route", "buenos-aires"}, 0, false, true, true},
    {"NoTelemetry", {"--no-telemetry"}, 0, false, false},
};

class MakerRecording : public ::testing::TestWithParam<VariantCase> {};

TEST_P(MakerRecording, ReaderReturnsExactlyTheGroundTruth) {
  TempDir dir;
  const auto& c = GetParam();
  const auto path = MakeTestRecording(dir, "Rec_15_05_21_13_08_51.ts", c.options);
  const kit::GroundTruth truth = TruthOf(path);
  EXPECT_EQ(truth.lost_samples, c.lost);
  EXPECT_EQ(truth.odd_packets > 0, c.odd);
  EXPECT_EQ(truth.samples.empty(), !c.telemetry);
  if (c.telemetry) {
    EXPECT_EQ(truth.samples.size() + truth.lost_samples, truth.written_packets);
  }

  const TelemetryTrack track = LoadTelemetry(path.string());
  EXPECT_EQ(track.result, TelemetryReadResult::kRead);
  EXPECT_NEAR(track.duration_ms, 3000, 150);
  ExpectMatchesTruth(track, truth);

  TsDemuxer demuxer;
  ASSERT_TRUE(demuxer.Open(path.string()));
  ASSERT_TRUE(demuxer.SelectDefaultProgram(StreamSelection::kAllStreams));
  DemuxedPacket packet;
  while (demuxer.NextPacket(&packet)) {
  }
  EXPECT_EQ(demuxer.Resyncs() > 0, c.lost_grid);

  // The player's way: count, then read into arrays of that size.
  std::int32_t duration = 0;
  const std::int32_t n = ReadTelemetry(path.string(), nullptr, nullptr, &duration, 0);
  EXPECT_EQ(n, static_cast<std::int32_t>(truth.samples.size()));
  EXPECT_EQ(duration, track.duration_ms);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakerRecording, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MakerRecording, SouthernWesternRouteReadsAsNegativeDegrees) {
  TempDir dir;
  const auto track = LoadTelemetry(MakeTestRecording(dir, "sw.ts", {"--route", "buenos-aires"}).string());
  ASSERT_FALSE(track.gps.empty());
  for (const auto& gps : track.gps) {
    EXPECT_NEAR(NmeaToDegrees(SignedLatitudeNmea(gps)), -34.60, 0.05);
    EXPECT_NEAR(NmeaToDegrees(SignedLongitudeNmea(gps)), -58.38, 0.05);
  }
}

TEST(MakerRecording, FfprobeReadsItWithoutErrorsAndSeesBothChannels) {
  TempDir dir;
  const auto path = MakeTestRecording(dir, "probe.ts", {"--odd-lengths"});
  const auto probe = test::RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=id,codec_type", "-of",
                                       "compact", path.string()});
  EXPECT_EQ(probe.status, 0);
  EXPECT_EQ(probe.err, "");
  for (const char* id : {"id=0x3f2", "id=0x3f3", "codec_type=audio", "codec_type=data|id=0x3f5"})
    EXPECT_NE(probe.out.find(id), std::string::npos) << id << " in\n" << probe.out;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path MakeDemoCard(const TempDir& dir, const std::vector<std::string>& options) {
  const fs::path card = dir.path() / "card";
  std::vector<std::string> command = {test::BuildPath("make-recording").string(), "demo-card", card.string()};
  command.insert(command.end(), options.begin(), options.end());
  const auto made = test::RunProgram(command);
  EXPECT_EQ(made.status, 0) << made.err;
  return card;
}

std::vector<std::string> RecordingsOf(const fs::path& card) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(card))
    if (entry.path().extension() == ".ts") names.push_back(fs::relative(entry.path(), card).string());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr double kKmhPerKnot = 1.852;

// Every recording carries telemetry over its whole length. The drives and the event each hold a braking event a
// newcomer can see: the speed drops sharply, and the G-sensor graph's red line dips well below its base line there.
// Parking stands still.
void ExpectDrivesWithBrakingEvents(const fs::path& card, double seconds) {
  const auto samples = static_cast<std::size_t>(seconds * 10);
  for (const std::string& name : RecordingsOf(card)) {
    const auto track = LoadTelemetry((card / name).string());
    ASSERT_EQ(track.gps.size(), samples) << name;
    EXPECT_NEAR(track.duration_ms, seconds * 1000, 150) << name;
    double top_speed = 0;
    for (const auto& g : track.gps) top_speed = std::max(top_speed, g.speed_knots);
    if (name.rfind("Parking", 0) == 0) {
      EXPECT_EQ(top_speed, 0.0) << name;
      continue;
    }
    EXPECT_GT(top_speed * kKmhPerKnot, 45.0) << name;
    // The largest drop of speed within two seconds, and where it ends.
    double drop = 0;
    std::size_t drop_end = 0;
    for (std::size_t i = 0; i < samples; ++i)
      for (std::size_t j = i + 1; j < samples && j <= i + 20; ++j)
        if (track.gps[i].speed_knots - track.gps[j].speed_knots > drop) {
          drop = track.gps[i].speed_knots - track.gps[j].speed_knots;
          drop_end = j;
        }
    EXPECT_GT(drop * kKmhPerKnot, 25.0) << name;
    // The deepest point of the red line, at least 15 pixels (0.75 g) below its base line, lies in that drop.
    const auto graph = GSensorGraphGeometry(track.gsensor, 0, false);
    ASSERT_TRUE(graph.has_value());
    const auto& red = graph->lines[0];
    const auto deepest = std::max_element(red.begin() + 1, red.end(),
                                          [](const GraphPoint& a, const GraphPoint& b) { return a.y < b.y; });
    EXPECT_GE(deepest->y - kGSensorBaseLines[0], 15) << name;
    const auto deepest_sample = static_cast<std::size_t>(deepest - red.begin() - 1);
    EXPECT_LE(deepest_sample, drop_end) << name;
    EXPECT_GE(deepest_sample + 20, drop_end) << name;
    // Before a long recording's braking the car drives smoothly: the line stays within 0.3 g of its base, so the
    // braking stands out. (A short recording squeezes its speeding up as well.)
    if (seconds < 20) continue;
    for (std::size_t i = 0; i + 30 < drop_end; ++i)
      EXPECT_LT(std::abs(red[i + 1].y - kGSensorBaseLines[0]), 6) << name << " sample " << i;
  }
}

// The README's demo card: recordings long enough to watch (small pictures keep the test quick).
TEST(MakerDemoCard, LaysOutTheCardWithNamedRecordingsOfEveryKind) {
  TempDir dir;
  const fs::path card = MakeDemoCard(dir, {"--size", "160x90"});

  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(card))
    files.push_back(fs::relative(entry.path(), card).string() + (entry.is_directory() ? "/" : ""));
  std::sort(files.begin(), files.end());
  const std::vector<std::string> expected = {
      "Camera/",
      "Camera/normal/",
      "Event/",
      "Event/Event_15_05_21_13_09_12.ts",
      "Parking/",
      "Parking/Parking_15_05_21_22_15_40.ts",
      "Rec/",
      "Rec/20150521_001/",
      "Rec/20150521_001/Rec_15_05_21_13_08_51.ts",
      "Rec/20150521_001/Rec_15_05_21_13_09_51.ts",
      "Rec/20150522_001/",
      "Rec/20150522_001/Rec_15_05_22_08_30_00.ts",
      "setting/",
      "setting/setup.old",
  };
  EXPECT_EQ(files, expected);

  const std::string setup = Slurp(card / "setting" / "setup.old");
  EXPECT_NE(setup.find("\r\n[Setting]\r\nVoiceRecord = 3\r\n"), std::string::npos);

  ExpectDrivesWithBrakingEvents(card, 24);

  // The file times match the start times in the names (the list's date column shows them).
  struct stat info {};
  ASSERT_EQ(::stat((card / "Event/Event_15_05_21_13_09_12.ts").c_str(), &info), 0);
  std::tm local{};
  const std::time_t when = info.st_mtime;
  localtime_r(&when, &local);
  EXPECT_EQ(local.tm_year + 1900, 2015);
  EXPECT_EQ(local.tm_mon + 1, 5);
  EXPECT_EQ(local.tm_mday, 21);
  EXPECT_EQ(local.tm_hour, 13);
  EXPECT_EQ(local.tm_min, 9);
}

// The window tests' card: short recordings with the same braking events, only squeezed.
TEST(MakerDemoCard, MakesShortRecordingsWhenAsked) {
  TempDir dir;
  const fs::path card = MakeDemoCard(dir, {"--seconds", "4", "--size", "160x90"});
  EXPECT_EQ(RecordingsOf(card).size(), 5u);
  ExpectDrivesWithBrakingEvents(card, 4);
  const auto wrong = test::RunProgram({test::BuildPath("make-recording").string(), "demo-card",
                                       (dir.path() / "other").string(), "--profile", "event"});
  EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace tarvix
