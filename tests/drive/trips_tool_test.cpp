// tarvix-trips on a card of the maker's drives, against the maker's truth, run as a user runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "library/recording_time.h"
#include "recording_kit/drive_card.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::RunResult;
using test::TempDir;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

RunResult Trips(const fs::path& card, const std::vector<std::string>& options = {}) {
  std::vector<std::string> argv = {test::BuildPath("tarvix-trips").string(), card.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  return RunProgram(argv);
}

// Seconds between two clock texts "YYYY-MM-DD hh:mm:ss".
std::int64_t SecondsBetween(const std::string& a, const std::string& b) {
  const auto clock = [](const std::string& text) {
    RecordingClock c;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
    return ClockSeconds(c);
  };
  return clock(b) - clock(a);
}

// Three drives: the first across midnight with a brake, a jolt at its first join, a camera event and a 20 s gap
// before its last recording; the second 75 s later (too late to join), calm for a detector though its fix drops
// out and it stops gently, with the camera turned and tilted; the third parked, with a camera event after its end.
class TripsTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    card_ = new TempDir;
    const RunResult made = RunProgram(
        {test::BuildPath("make-recording").string(), "drive-card", card_->path().string(), "--start",
         "15_05_21_23_58_30", "--between", "75", "--drive", "3", "--gaps", "0,20", "--incident", "brake@30",
         "--incident", "jolt@60", "--camera-event", "90", "--drive", "2", "--tilted", "--incident", "gps-gap@20:10",
         "--incident", "gentle-stop@60", "--drive", "1", "--parked", "--camera-event", "150"});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_TRUE(kit::ReadDriveCardTruth(card_->path().string(), &truth_));
  }
  static void TearDownTestSuite() {
    delete card_;
    card_ = nullptr;
  }
  static TempDir* card_;
  static kit::DriveCardTruth truth_;
};
TempDir* TripsTool::card_ = nullptr;
kit::DriveCardTruth TripsTool::truth_;

TEST_F(TripsTool, PrintsEachDriveAsTheMakerDroveIt) {
  const RunResult csv = Trips(card_->path());
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const std::vector<std::string> lines = Split(csv.out, '\n');
  ASSERT_EQ(lines.size(), truth_.drives.size() + 1) << csv.out;
  EXPECT_EQ(lines[0], "drive,start,end,recordings,duration_s,distance_km,top_kmh,average_kmh,incidents");
  const RunResult json = Trips(card_->path(), {"--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json drives = nlohmann::json::parse(json.out);
  ASSERT_EQ(drives.size(), truth_.drives.size());

  for (std::size_t d = 0; d < truth_.drives.size(); ++d) {
    SCOPED_TRACE(d);
    const auto& truth = truth_.drives[d];
    const std::vector<std::string> f = Split(lines[d + 1], ',');
    ASSERT_GE(f.size(), 8u);
    const nlohmann::json& drive = drives[d];
    EXPECT_EQ(f[0], std::to_string(d + 1));
    EXPECT_EQ(drive["drive"], d + 1);
    EXPECT_EQ(f[1], truth.start);
    EXPECT_EQ(drive["start"], truth.start);
    // The maker's end is its last recording's start and its nominal length; the stream's stamps end a picture
    // sooner.
    EXPECT_LE(SecondsBetween(f[2], truth.end), 1);
    EXPECT_GE(SecondsBetween(f[2], truth.end), 0);
    EXPECT_EQ(Split(f[3], ';'), truth.paths);
    EXPECT_EQ(drive["recordings"].get<std::vector<std::string>>(), truth.paths);
    EXPECT_NEAR(std::stod(f[4]), static_cast<double>(SecondsBetween(truth.start, truth.end)), 1.0);
    EXPECT_NEAR(std::stod(f[5]), truth.distance_km, 0.02 * truth.distance_km + 0.01);
    EXPECT_NEAR(drive["distance_km"].get<double>(), truth.distance_km, 0.02 * truth.distance_km + 0.01);
    EXPECT_NEAR(std::stod(f[6]), truth.top_kmh, 0.1);
    EXPECT_NEAR(std::stod(f[7]), truth.average_kmh, 0.1);
    EXPECT_NEAR(drive["average_kmh"].get<double>(), truth.average_kmh, 0.1);
  }
  // The parked car went nowhere, and the first drive's incidents are named on its line.
  EXPECT_LT(std::stod(Split(lines[3], ',')[5]), 0.01);
  EXPECT_NE(lines[1].find("hard braking 2015-05-21 23:59:00."), std::string::npos) << lines[1];
  EXPECT_EQ(drives[0]["incidents"].size(), 3u);
  EXPECT_EQ(drives[1]["incidents"].size(), 0u);
}

TEST_F(TripsTool, ListsTheCardsIncidentsWhereTheMakerPutThem) {
  // What should be found: the simulation's incidents and the camera's event recordings.
  struct Expected {
    int drive;  // from 1; 0 for none
    std::string kind;
    double drive_seconds;
    std::string recording;  // for camera events
    double severity;
  };
  std::vector<Expected> expected;
  for (const auto& i : truth_.incidents) expected.push_back({i.drive + 1, i.kind, i.drive_seconds, "", i.severity_g});
  for (const auto& e : truth_.events) expected.push_back({e.drive + 1, "camera event", e.drive_seconds, e.path, 0});
  const auto moment = [&](const Expected& e) {
    const int drive = e.drive > 0 ? e.drive - 1 : static_cast<int>(truth_.drives.size()) - 1;
    return SecondsBetween(truth_.drives[0].start, truth_.drives[drive].start) + e.drive_seconds;
  };
  std::sort(expected.begin(), expected.end(), [&](const Expected& a, const Expected& b) { return moment(a) < moment(b); });

  const RunResult csv = Trips(card_->path(), {"--incidents"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> lines = Split(csv.out, '\n');
  ASSERT_EQ(lines.size(), expected.size() + 1) << csv.out;
  EXPECT_EQ(lines[0], "drive,kind,time,drive_s,recording,recording_s,severity_g,latitude,longitude");
  const RunResult json = Trips(card_->path(), {"--incidents", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json incidents = nlohmann::json::parse(json.out);
  ASSERT_EQ(incidents.size(), expected.size());

  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Expected& e = expected[k];
    SCOPED_TRACE(lines[k + 1]);
    const std::vector<std::string> f = Split(lines[k + 1] + ",", ',');
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0], e.drive ? std::to_string(e.drive) : "");
    EXPECT_EQ(f[1], e.kind);
    EXPECT_EQ(incidents[k]["kind"], e.kind);
    if (e.drive > 0) {
      EXPECT_NEAR(std::stod(f[3]), e.drive_seconds, 1.0);
      // The clock time is the drive's start and the time into it.
      const std::string& start = truth_.drives[e.drive - 1].start;
      EXPECT_NEAR(static_cast<double>(SecondsBetween(start, f[2].substr(0, 19))) + std::stod(f[2].substr(19)),
                  std::stod(f[3]), 0.05);
    } else {
      EXPECT_EQ(f[3], "");
      EXPECT_TRUE(incidents[k]["drive"].is_null());
    }
    if (e.kind == "camera event") {
      EXPECT_EQ(f[4], e.recording);
      EXPECT_EQ(f[5], "0.0");
      EXPECT_EQ(f[6], "");
      continue;
    }
    // The recording that holds the moment, and the time in it from that recording's name.
    const auto& paths = truth_.drives[e.drive - 1].paths;
    EXPECT_NE(std::find(paths.begin(), paths.end(), f[4]), paths.end());
    const auto start = RecordingStartOf(f[4]);
    ASSERT_TRUE(start);
    EXPECT_EQ(ClockText(ClockAfter(*start, static_cast<std::int64_t>(std::stod(f[5]) * 1000 + 0.5))),
              f[2].substr(0, 19));
    EXPECT_NEAR(std::stod(f[6]), e.severity, 0.15 * e.severity);
    EXPECT_NEAR(incidents[k]["severity_g"].get<double>(), e.severity, 0.15 * e.severity);
    EXPECT_FALSE(f[7].empty());
    EXPECT_TRUE(incidents[k]["latitude"].is_number());
  }
}

TEST(TripsToolErrors, ExitCodesAndMessagesLikeTheOtherTools) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // the start of what is said on standard error
  };
  const std::string missing = (dir.path() / "missing").string();
  const std::string no_card = dir.path().string();
  fs::create_directories(dir.path() / "empty/Rec");
  const std::string empty_card = (dir.path() / "empty").string();
  const Case cases[] = {
      {{}, 2, "tarvix-trips: no card given\nusage: tarvix-trips CARD"},
      {{empty_card, "--format", "gpx"}, 2, "tarvix-trips: the format is csv or json\n"},
      {{empty_card, "--speed"}, 2, "tarvix-trips: unexpected argument: --speed\n"},
      {{missing}, 1, "tarvix-trips: cannot read " + missing + ": missing or not a folder\n"},
      {{no_card}, 1, "tarvix-trips: cannot read " + no_card + ": no Rec or Event folder"},
      {{empty_card}, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {test::BuildPath("tarvix-trips").string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const RunResult result = RunProgram(argv);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_EQ(result.err.substr(0, c.message.size()), c.message);
  }
  const RunResult empty = Trips(empty_card, {"--format", "json"});
  EXPECT_EQ(empty.out, "[]\n");
}

}  // namespace
}  // namespace tarvix
