// The times in the exports, read back with other programs (xmllint, gpsbabel, gpxpy, ffprobe) and held against the
// maker's record of the recording, for a card whose settings file gives the camera's zone, one whose user set it,
// and one whose zone nobody knows; and names in Korean and in no UTF-8 at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "evidence/clock_zone.h"
#include "recording_kit/ground_truth.h"
#include "settings/user_settings.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::RunResult;

constexpr const char* kName = "Event_15_05_21_13_09_12.ts";
// 2015-05-21 13:09:12 on the camera's clock, as milliseconds since 1970 read as if it were UTC.
constexpr std::int64_t kStartMs = 1432213752000;
// The sample times follow the length the demultiplexer measures, within a frame of the maker's even spacing.
constexpr std::int64_t kToleranceMs = 40;

std::string ReadText(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// "2015-05-21T13:09:12.993" with or without a trailing Z, as milliseconds since 1970; nothing for other text.
std::optional<std::int64_t> ParseIso(const std::string& text) {
  std::tm t{};
  int ms = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                  &t.tm_min, &t.tm_sec, &ms, &used) != 7)
    return std::nullopt;
  if (text.substr(static_cast<std::size_t>(used)) != "" && text.substr(static_cast<std::size_t>(used)) != "Z")
    return std::nullopt;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&t)) * 1000 + ms;
}

// The texts of every element `tag` in `text`.
std::vector<std::string> ElementTexts(const std::string& text, const std::string& tag) {
  std::vector<std::string> found;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    found.push_back(text.substr(at + open.size(), end - at - open.size()));
  }
  return found;
}

struct ZoneCase {
  const char* what;
  const char* gmt_code;   // the card's [GMT] line; null: setup.old has no [GMT] section
  const char* user_zone;  // the zone the user set for the card; null: none
  std::optional<int> offset_minutes;
  const char* source;
};

class ExportTimes : public ::testing::Test {
 protected:
  ExportTimes() { setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1); }

  // A card with one event recording and the camera's settings file.
  fs::path MakeCard(const ZoneCase& c) {
    fs::create_directories(dir_.path() / "card" / "Event");
    std::string setup = "[Setting]\r\nVoiceRecord = 2\r\nVoiceGuide = 2\r\nShockSensitivity = 1\r\n"
                        "ParkingWatch = 1\r\nVoltageCut = 1\r\n";
    if (c.gmt_code) setup += std::string("\r\n[GMT]\r\n") + c.gmt_code + "\r\n";
    dir_.Write("card/setting/setup.old", setup);
    const fs::path recording = test::MakeTestRecording(dir_, std::string("card/Event/") + kName, {});
    if (c.user_zone) {
      UserSettings settings;
      RememberCardZone(settings, ZoneKeyOfRecording(recording.string()), ParseOffsetText(c.user_zone));
      EXPECT_TRUE(settings.Save());
    }
    return recording;
  }

  RunResult ExportSpan(const fs::path& recording, const fs::path& out) {
    fs::create_directories(out);
    return RunProgram({test::BuildPath("tarvix-export").string(), recording.string(), "--from", "1", "--to", "2",
                       out.string()});
  }

  test::TempDir dir_;
};

TEST_F(ExportTimes, GpxCsvAndMp4CarryTheMomentsInCameraTimeAndUtc) {
  const ZoneCase cases[] = {
      {"the card's settings file", "+,9,0", "-05:00", 540, "card-settings"},
      {"the user's zone for the card", nullptr, "-03:30", -210, "user-setting"},
      {"no zone known", nullptr, nullptr, std::nullopt, "unknown"},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.path() / "card");
    fs::remove_all(dir_.path() / "config");
    const fs::path recording = MakeCard(c);
    kit::GroundTruth truth;
    ASSERT_TRUE(kit::ReadGroundTruth(fs::path(recording).replace_extension(".truth").string(), &truth));
    const std::size_t n = truth.samples.size();
    const auto camera_ms = [&](std::size_t i) {
      return kStartMs + static_cast<std::int64_t>(static_cast<double>(i) * truth.seconds * 1000 / n);
    };
    const std::int64_t offset_ms = c.offset_minutes.value_or(0) * 60000;

    const fs::path out = dir_.path() / (std::string("out-") + c.source);
    const RunResult exported = ExportSpan(recording, out);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const fs::path stem = out / "Event_15_05_21_13_09_12_0m01s-0m02s";

    // CSV: every row has the camera's time and, where the offset is known, UTC.
    const std::vector<std::string> rows = Split(ReadText(stem.string() + ".csv"), '\n');
    ASSERT_GT(rows.size(), 5u);
    const std::vector<std::string> header = Split(rows[0], ',');
    ASSERT_EQ(header.size(), 11u);
    EXPECT_EQ(header[7], "camera_time");
    EXPECT_EQ(header[8], "utc_time");
    std::size_t checked = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (rows[r].empty()) continue;
      const std::vector<std::string> cells = Split(rows[r], ',');
      ASSERT_EQ(cells.size(), 11u) << rows[r];
      const std::size_t i = std::stoul(cells[0]);
      const std::optional<std::int64_t> camera = ParseIso(cells[7]);
      ASSERT_TRUE(camera) << rows[r];
      EXPECT_NEAR(static_cast<double>(*camera), static_cast<double>(camera_ms(i)), kToleranceMs) << rows[r];
      if (c.offset_minutes) {
        const std::optional<std::int64_t> utc = ParseIso(cells[8]);
        ASSERT_TRUE(utc) << rows[r];
        EXPECT_EQ(*camera - *utc, offset_ms) << rows[r];
        EXPECT_EQ(cells[9], OffsetText(*c.offset_minutes));
      } else {
        EXPECT_EQ(cells[8], "") << "a made-up UTC: " << rows[r];
        EXPECT_EQ(cells[9], "");
      }
      EXPECT_EQ(cells[10], c.source);
      ++checked;
    }
    EXPECT_GE(checked, 9u);

    // GPX: a valid document; UTC in <time> only where the offset is known, the camera's clock always beside it.
    const std::string gpx_path = stem.string() + ".gpx";
    const RunResult lint = RunProgram({"xmllint", "--noout", gpx_path});
    EXPECT_EQ(lint.status, 0) << lint.err;
    const std::string gpx = ReadText(gpx_path);
    const std::vector<std::string> utc_times = ElementTexts(gpx, "time");
    const std::vector<std::string> camera_times = ElementTexts(gpx, "tarvix:camera_time");
    EXPECT_EQ(camera_times.size(), checked);
    EXPECT_EQ(utc_times.size(), c.offset_minutes ? checked : 0u);
    for (std::size_t k = 0; k < utc_times.size() && k < camera_times.size(); ++k)
      EXPECT_EQ(*ParseIso(camera_times[k]) - *ParseIso(utc_times[k]), offset_ms) << utc_times[k];
    EXPECT_NE(gpx.find(c.offset_minutes ? "UTC" + OffsetText(*c.offset_minutes) : "not known"), std::string::npos);
    // gpsbabel takes the track and its times as they are.
    const RunResult babel = RunProgram({"gpsbabel", "-t", "-i", "gpx", "-f", gpx_path, "-o", "unicsv", "-F", "-"});
    ASSERT_EQ(babel.status, 0) << babel.err;
    const std::vector<std::string> babel_rows = Split(babel.out, '\n');
    ASSERT_GT(babel_rows.size(), 1u);
    EXPECT_EQ(babel_rows[0].find("Time") != std::string::npos, c.offset_minutes.has_value()) << babel_rows[0];
    if (c.offset_minutes && !utc_times.empty()) {
      // "2015/05/21,04:09:12.993" for "2015-05-21T04:09:12.993Z".
      std::string want = utc_times[0].substr(0, 23);
      want[4] = want[7] = '/';
      want[10] = ',';
      EXPECT_NE(babel_rows[1].find(want), std::string::npos) << babel_rows[1] << " against " << want;
    }

    // gpxpy (Debian's python3-gpxpy) finds the track's start, end and duration only where the times are in UTC.
    const RunResult gpxpy = RunProgram(
        {"/usr/bin/python3", "-c",
         "import gpxpy, sys\n"
         "g = gpxpy.parse(open(sys.argv[1]))\n"
         "b = g.get_time_bounds()\n"
         "print(b.start_time.isoformat(timespec='milliseconds') if b.start_time else 'none', g.get_duration())\n",
         gpx_path});
    ASSERT_EQ(gpxpy.status, 0) << gpxpy.err;
    if (c.offset_minutes && !utc_times.empty()) {
      std::string want = utc_times[0];
      want.replace(want.size() - 1, 1, "+00:00 ");
      EXPECT_EQ(gpxpy.out.rfind(want, 0), 0u) << gpxpy.out << " against " << want;
      EXPECT_GT(std::stod(gpxpy.out.substr(want.size())), 0.8) << gpxpy.out;
    } else {
      EXPECT_EQ(gpxpy.out, "none None\n");
    }

    // MP4: the clip's start in UTC as creation_time, its first position in ISO 6709, and a comment with the rest.
    const RunResult probe = RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                        "format_tags=creation_time,location,comment", "-of", "default=nw=1",
                                        stem.string() + ".mp4"});
    ASSERT_EQ(probe.status, 0) << probe.err;
    if (c.offset_minutes) {
      char want[64];
      const std::time_t utc_start = (kStartMs + 1000 - offset_ms) / 1000;
      std::tm t{};
      gmtime_r(&utc_start, &t);
      std::strftime(want, sizeof want, "TAG:creation_time=%Y-%m-%dT%H:%M:%S.000000Z", &t);
      EXPECT_NE(probe.out.find(want), std::string::npos) << probe.out;
    } else {
      EXPECT_EQ(probe.out.find("creation_time"), std::string::npos) << probe.out;
    }
    // ISO 6709 with four decimals: "+37.3440+127.1061/".
    const std::size_t location = probe.out.find("TAG:location=+37.34");
    ASSERT_NE(location, std::string::npos) << probe.out;
    EXPECT_EQ(probe.out.substr(location + 21, 7), "+127.10") << probe.out;
    EXPECT_EQ(probe.out.substr(location + 30, 2), "/\n") << probe.out;
    EXPECT_NE(probe.out.find("2015-05-21T13:09:13.000 camera time"), std::string::npos) << probe.out;
  }
}

// A Korean name and a name in the camera's old Korean code page (not UTF-8) both give files that readers take.
TEST_F(ExportTimes, NamesInKoreanOrNotInUtf8GiveValidFiles) {
  const std::string names[] = {"사고_Event_15_05_21_13_09_12.ts", "\xbb\xe7\xb0\xed_Event_15_05_21_13_09_12.ts"};
  for (const std::string& name : names) {
    const fs::path recording = test::MakeTestRecording(dir_, name, {});
    const fs::path out = dir_.path() / ("out-" + std::to_string(&name - names));
    ASSERT_EQ(ExportSpan(recording, out).status, 0);
    fs::path gpx;
    for (const auto& entry : fs::directory_iterator(out))
      if (entry.path().extension() == ".gpx") gpx = entry.path();
    ASSERT_FALSE(gpx.empty());
    const RunResult lint = RunProgram({"xmllint", "--noout", gpx.string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    // gpsbabel opens only paths in the locale's encoding; the file's content is what matters here.
    const fs::path plain = out / "plain.gpx";
    fs::copy_file(gpx, plain);
    const RunResult babel = RunProgram({"gpsbabel", "-t", "-i", "gpx", "-f", plain.string(), "-o", "unicsv", "-F", "-"});
    EXPECT_EQ(babel.status, 0) << babel.err;
    const std::string text = ReadText(gpx);
    if (&name == names) EXPECT_NE(text.find("<name>사고_Event"), std::string::npos);
    else EXPECT_NE(text.find("<name>\\xBB\\xE7\\xB0\\xED_Event"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvix
