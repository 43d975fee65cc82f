// Clips that cross the recordings of a drive, on maker cards whose pictures number the drive's frames: every frame
// of the span once, in order, on both cameras, with the sound and the telemetry of the whole span.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "clip/clip_export.h"
#include "clip/clip_span.h"
#include "clip/clip_test_kit.h"
#include "drive/card_drives.h"
#include "recording_kit/drive_card.h"
#include "recording_kit/video_source.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFps = 10;
constexpr int kCodeBox = kHeight / 9;

// The number in the maker's frame code whose boxes start at x = `left` along the bottom of a picture of kHeight.
int FrameCodeAt(const test::RgbImage& image, int left) {
  int number = 0;
  for (int bit = 0; bit < kit::kFrameCodeBits; ++bit) {
    const ClipBox box{left + bit * kCodeBox + kCodeBox / 4, kHeight - kCodeBox + kCodeBox / 4, kCodeBox / 2,
                      kCodeBox / 2};
    const test::Rgb c = test::MeanColour(image, box);
    if ((c.r + c.g + c.b) / 3 > 128) number |= 1 << bit;
  }
  return number;
}

std::vector<std::string> CsvRows(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  if (!rows.empty()) rows.erase(rows.begin());  // the header
  return rows;
}

// The camera time column of a CSV row, as seconds of the day.
double CameraSecondsOf(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  const std::string& time = fields.at(7);  // "2015-05-21T13:00:01.500"
  return std::stoi(time.substr(11, 2)) * 3600 + std::stoi(time.substr(14, 2)) * 60 + std::stod(time.substr(17));
}

class ClipAcrossRecordings : public ::testing::Test {
 protected:
  // A drive card of three 2 s recordings with `gaps` seconds between them; its one drive.
  Drive MakeDrive(std::vector<double> gaps) {
    kit::DriveCardOptions options;
    options.recording_seconds = 2;
    options.width = kWidth;
    options.height = kHeight;
    options.fps = kFps;
    options.frame_codes = true;
    kit::CardDrive drive;
    drive.recordings = 3;
    drive.gaps = std::move(gaps);
    options.drives = {drive};
    std::string error;
    EXPECT_TRUE(kit::MakeDriveCard(card_.path().string(), options, &error)) << error;
    DriveGrouping grouping = ReadCardDrives(card_.path().string());
    EXPECT_EQ(grouping.drives.size(), 1u);
    return grouping.drives.empty() ? Drive{} : grouping.drives.front();
  }

  ClipResult Export(const Drive& drive, std::int64_t from_ms, std::int64_t to_ms) {
    ClipRequest request;
    request.layout = ClipLayout::kSideBySide;  // the rear at full height, its code as readable as the front's
    request.output_folder = exports_.path().string();
    const std::string problem = SetDriveSpan(request, drive, from_ms, to_ms);
    EXPECT_EQ(problem, "");
    const std::atomic<bool> cancel{false};
    return ExportClip(request, nullptr, cancel);
  }

  test::TempDir card_;
  test::TempDir exports_;
};

TEST_F(ClipAcrossRecordings, HoldsEveryFrameOfTheSpanOnceOnBothCamerasWithItsSoundAndTrack) {
  struct Case {
    const char* what;
    std::vector<double> gaps;
    std::int64_t from_ms, to_ms;
    std::vector<int> frames;  // the drive's frame numbers the clip must show, in order
    std::size_t recordings;
  };
  const auto run = [](int first, int end) {
    std::vector<int> numbers(static_cast<std::size_t>(end - first));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
  };
  std::vector<int> across_gap = run(10, 20);
  const std::vector<int> after_gap = run(50, 60);  // the second recording starts 5 s into the drive
  across_gap.insert(across_gap.end(), after_gap.begin(), after_gap.end());
  const Case cases[] = {
      {"three recordings, two joins", {}, 1500, 4500, run(15, 45), 3},
      {"a join over a 3 s gap", {3}, 1000, 6000, across_gap, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(card_.path());
    fs::create_directories(card_.path());
    const Drive drive = MakeDrive(c.gaps);
    ASSERT_EQ(drive.parts.size(), 3u);
    const ClipResult result = Export(drive, c.from_ms, c.to_ms);
    ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
    ASSERT_EQ(result.files.size(), 3u);
    const fs::path clip = result.files[0];

    const std::vector<test::ProbedStream> streams = test::Probe(clip);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].frames, static_cast<int>(c.frames.size()));
    const double seconds = static_cast<double>(c.frames.size()) / kFps;
    EXPECT_NEAR(streams[0].duration, seconds, 0.05);
    EXPECT_NEAR(streams[1].duration, seconds, 0.1) << "the sound of the whole span";

    std::vector<int> indices(c.frames.size());
    std::iota(indices.begin(), indices.end(), 0);
    const std::vector<test::RgbImage> pictures = test::DecodeFrames(clip, indices);
    ASSERT_EQ(pictures.size(), c.frames.size());
    std::vector<int> front, rear;
    for (const test::RgbImage& picture : pictures) {
      front.push_back(FrameCodeAt(picture, 0));
      rear.push_back(FrameCodeAt(picture, kWidth));
    }
    EXPECT_EQ(front, c.frames);
    EXPECT_EQ(rear, c.frames);

    // The samples the viewer shows over the span, recording after recording: each recording's from the one shown
    // at the span's start (or its first) to the one shown at its end (or its last), none twice, none left out.
    const std::vector<std::string> rows = CsvRows(result.files[2]);
    ASSERT_FALSE(rows.empty());
    std::vector<std::vector<int>> runs;
    for (const std::string& row : rows) {
      const int index = std::stoi(row.substr(0, row.find(',')));
      if (runs.empty() || index != runs.back().back() + 1) runs.emplace_back();
      runs.back().push_back(index);
    }
    ASSERT_EQ(runs.size(), c.recordings);
    constexpr int kSamples = 20;  // 2 s at 10 a second
    for (std::size_t k = 0; k < runs.size(); ++k) {
      if (k > 0) {
        EXPECT_EQ(runs[k].front(), 0);
      }
      if (k + 1 < runs.size()) {
        EXPECT_EQ(runs[k].back(), kSamples - 1);
      }
    }
    const double span_start = 13 * 3600 + c.from_ms / 1000.0;
    const double span_end = 13 * 3600 + c.to_ms / 1000.0;
    EXPECT_LE(CameraSecondsOf(rows.front()), span_start);
    EXPECT_GT(CameraSecondsOf(rows.front()) + 0.1, span_start);
    EXPECT_LT(CameraSecondsOf(rows.back()), span_end);
    EXPECT_GT(CameraSecondsOf(rows.back()) + 0.1, span_end - 0.1);
    std::ifstream gpx(result.files[1]);
    const std::string text{std::istreambuf_iterator<char>(gpx), std::istreambuf_iterator<char>()};
    std::size_t points = 0;
    for (std::size_t at = text.find("<trkpt"); at != std::string::npos; at = text.find("<trkpt", at + 1)) ++points;
    EXPECT_EQ(points, rows.size());
  }
}

TEST_F(ClipAcrossRecordings, CommandLineJoinsTheRecordingsGivenAndSaysWhyItCannot) {
  const Drive drive = MakeDrive({});
  ASSERT_EQ(drive.parts.size(), 3u);
  const std::string tool = test::BuildPath("tarvix-export").string();
  const std::string out = (exports_.path() / "across.mp4").string();
  const std::uintmax_t size_before = fs::file_size(drive.parts[1].path);
  // In any order; the times count from the first recording's start.
  const test::RunResult done = test::RunProgram({tool, drive.parts[2].path, drive.parts[0].path, drive.parts[1].path,
                                                 "--from", "1.5", "--to", "4.5", "--layout", "side", out});
  ASSERT_EQ(done.status, 0) << done.err;
  std::vector<int> indices(30);
  std::iota(indices.begin(), indices.end(), 0);
  const std::vector<test::RgbImage> pictures = test::DecodeFrames(out, indices);
  ASSERT_EQ(pictures.size(), 30u);
  for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(FrameCodeAt(pictures[i], 0), 15 + static_cast<int>(i));

  fs::create_directories(card_.path() / "later");
  const fs::path far = card_.path() / "later" / "Rec_15_05_21_13_10_00.ts";
  fs::copy_file(drive.parts[0].path, far);
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;
  } cases[] = {
      {{drive.parts[0].path, far.string(), out + "2"}, 1, "does not follow"},
      {{drive.parts[0].path, drive.parts[1].path, "--from", "9", "--to", "12", out + "2"}, 1, "holds no recording"},
      {{drive.parts[0].path, drive.parts[0].path, out + "2"}, 1, "is given twice"},
      {{drive.parts[0].path, drive.parts[1].path}, 2, "is a recording: name the clip's .mp4 file last"},
      {{drive.parts[0].path, drive.parts[1].path, "--evidence", out + "_package"}, 2, "holds one recording"},
      {{drive.parts[0].path, "--crop", "100x60+240+0", out + "2"}, 2, "does not lie within the front picture"},
      {{drive.parts[0].path, "--crop", "99x60+0+0", out + "2"}, 2, "even width and height"},
      {{drive.parts[0].path, "--crop", "99x60", out + "2"}, 2, "--crop takes WxH+X+Y"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {tool};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(c.says);
    const test::RunResult failed = test::RunProgram(argv);
    EXPECT_EQ(failed.status, c.status);
    EXPECT_NE(failed.err.find(c.says), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(out + "2"));
  }
  EXPECT_EQ(fs::file_size(drive.parts[1].path), size_before) << "the recording named last is left alone";
}

}  // namespace
}  // namespace tarvix
