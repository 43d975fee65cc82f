// The evidence clip export on real recordings from the maker, its output looked at through ffprobe and ffmpeg.
#include "clip/clip_export.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sched.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "clip/clip_geometry.h"
#include "clip/clip_test_kit.h"
#include "recording_kit/ground_truth.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/nmea.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::DecodeFrame;
using test::MeanDifference;
using test::Probe;
using test::ProbedStream;
using test::RgbImage;

// The maker's shared test video: 320x180 on both channels, 25 frames a second, three seconds.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
// Frame n stands at n * 40 ms, so the 75 frames run from 0 to 2960 ms and the recording ends at
// 3000.
constexpr int kFrameMs = 40;
constexpr int kFrames = 75;
constexpr const char* kName = "Event_15_05_21_13_09_12.ts";
constexpr const char* kCsvHeader =
    "index,latitude,longitude,speed_kmh,gx,gy,gz,camera_time,utc_time,utc_offset,utc_offset_source";

// The directory iterator gives entries in no set order, so they are sorted to compare with a fixed
// list. Every entry counts, so a leftover working file shows up too.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<ProbedStream> OfType(const std::vector<ProbedStream>& streams, const std::string& type) {
  std::vector<ProbedStream> of_type;
  for (const ProbedStream& s : streams)
    if (s.type == type) of_type.push_back(s);
  return of_type;
}

// The box of `count` characters from character `first` of a bar field's text.
ClipBox Characters(const ClipGeometry& g, ClipBarField field, int first, int count) {
  // Every character is taken to be equally wide. The start is cut down to a whole pixel and the
  // width gets one more, so that the rounding does not trim the last character.
  const ClipBox& box = g.fields[field];
  const double width = g.font_size * kCharWidthEm;
  return ClipBox{box.x + static_cast<int>(first * width), box.y, static_cast<int>(count * width) + 1, box.height};
}

// A file that cannot be opened reads as an empty text, so a missing file shows up where the caller
// compares the contents.
std::string ReadText(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// The newline that ends the text adds no empty line, so the size of the result is the number of
// rows written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Writes a number with a fixed count of decimals, to build the exact text expected in the track
// files.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The margin of 40 keeps a greyish mean, whose red and blue lie close together, from counting as
// either colour.
bool Reddish(const test::Rgb& c) { return c.r > c.b + 40; }
bool Bluish(const test::Rgb& c) { return c.b > c.r + 40; }

// Recordings and exports have a temporary folder each, new for every test. The maker's files, such
// as the .truth beside a recording, therefore never mix with what an export leaves, and a test can
// demand that the export folder is empty.
class ClipExport : public ::testing::Test {
 protected:
  // An event: cruising at 29 knots for 1.4 s, then an emergency stop.
  fs::path MakeRecording(const std::vector<std::string>& options = {"--profile", "event"}) {
    return test::MakeTestRecording(card_, kName, options);
  }

  // Leaves output_path unset, so the clip is named after the recording and the span inside the
  // export folder. Tests that need a name of their own set output_path afterwards. The layout
  // stays at its default, which the tests expect to be picture in picture.
  ClipRequest Request(const fs::path& recording, std::int64_t from_ms, std::int64_t to_ms) const {
    ClipRequest request;
    request.input_path = recording.string();
    request.from_ms = from_ms;
    request.to_ms = to_ms;
    request.output_folder = exports_.path().string();
    return request;
  }

  // Exports and waits for the result, with a cancel flag that stays false. Tests that cancel call
  // ExportClip themselves or use a ClipExportJob.
  ClipResult Export(const ClipRequest& request, const ClipProgressCallback& progress = nullptr) {
    const std::atomic<bool> cancel{false};
    return ExportClip(request, progress, cancel);
  }

  test::TempDir card_;
  test::TempDir exports_;
};

TEST_F(ClipExport, WritesOneVideoOfTheSpansFramesAndLengthWithTheFrontSound) {
  const fs::path recording = MakeRecording();
  struct Case {
    std::int64_t from_ms, to_ms;
    int frames;
    const char* name;
  };
  // The end mark is not part of the span: 2960 to 3000 holds the frame at 2960 alone. Names carry
  // whole seconds, rounded down, so 2500 ms becomes 0m02s.
  const Case cases[] = {
      {1000, 2500, 38, "Event_15_05_21_13_09_12_0m01s-0m02s.mp4"},  // frames at 1000, 1040 ... 2480 ms
      {0, kClipToEnd, kFrames, "Event_15_05_21_13_09_12_0m00s-0m03s.mp4"},
      {2960, 3000, 1, "Event_15_05_21_13_09_12_0m02s-0m03s.mp4"},  // the last frame alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipResult result = Export(Request(recording, c.from_ms, c.to_ms));
    ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
    const fs::path clip = exports_.path() / c.name;
    // The track beside it, under the same name.
    const std::string stem = (exports_.path() / fs::path(c.name).stem()).string();
    // The order matters too: the clip first, then the .gpx, then the .csv.
    EXPECT_EQ(result.files, (std::vector<std::string>{clip.string(), stem + ".gpx", stem + ".csv"}));
    for (const std::string& file : result.files) EXPECT_TRUE(fs::exists(file)) << file;
    const std::vector<ProbedStream> streams = Probe(clip);
    const std::vector<ProbedStream> video = OfType(streams, "video");
    ASSERT_EQ(video.size(), 1u);
    const ClipGeometry g = ClipGeometryFor(ClipLayout::kPictureInPicture, kWidth, kHeight, kWidth, kHeight);
    EXPECT_EQ(video[0].codec, "h264");
    EXPECT_EQ(video[0].width, g.width);
    EXPECT_EQ(video[0].height, g.height);
    EXPECT_EQ(video[0].frames, c.frames);
    // kClipToEnd is a marker and not a time, so the recording's 3000 ms stand in for it in the
    // sum.
    const double span = ((c.to_ms == kClipToEnd ? 3000 : c.to_ms) - c.from_ms) / 1000.0;
    // Frames are whole, so the length may miss the span by up to one of them: 38 frames last 1.52
    // s where the marks are 1.5 s apart.
    EXPECT_NEAR(video[0].duration, span, kFrameMs / 1000.0);
    const std::vector<ProbedStream> sound = OfType(streams, "audio");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].codec, "aac");
    // AAC is coded in whole blocks of samples, so the sound meets the span only roughly. Its
    // length is checked only where the request gives an end mark.
    if (c.to_ms != kClipToEnd) {
      EXPECT_NEAR(sound[0].duration, span, 0.05);
    }
  }
}

// The start mark of 2000 ms is frame 2000 / 40 = 50. In the second recording keyint=1000 is more
// than its 75 frames and scenecut=0 rules out extra key frames, so frame 50 can only be decoded by
// reading from frame 0.
TEST_F(ClipExport, StartsAtTheFrameOfTheStartMark) {
  // Key frames every second, and a recording with its first frame as the only key frame, so that the reading
  // must go back to the beginning.
  const fs::path recordings[] = {
      MakeRecording(),
      test::MakeRecordingOfStreams(card_.path(), "Event_15_05_21_13_09_13.ts",
                                   {"-i", "SHARED", "-map", "0:v:0", "-map", "0:v:1", "-map", "0:a", "-c:v", "libx264",
                                    "-preset", "ultrafast", "-bf", "0", "-x264-params", "keyint=1000:scenecut=0",
                                    "-c:a", "copy", "-streamid", "0:1010", "-streamid", "1:1011", "-streamid",
                                    "2:1012"}),
  };
  for (const fs::path& recording : recordings) {
    SCOPED_TRACE(recording.filename().string());
    ClipRequest request = Request(recording, 2000, 2500);
    // Both recordings are exported to this one name, so the second round writes over the clip of
    // the first.
    request.output_path = (exports_.path() / "clip.mp4").string();
    ASSERT_EQ(Export(request).outcome, ClipOutcome::kDone);
    const RgbImage first = DecodeFrame(request.output_path, 0);
    ASSERT_GT(first.width, 0);
    // The test pattern moves every frame: the clip's first picture is the recording's frame 50 and no neighbour.
    // (Left half only: the rear picture covers part of the right.)
    const ClipBox left{0, 0, kWidth / 2, kHeight};
    // The frame before and the one after are decoded as well, so that a start one frame too early
    // or too late is told apart from the right one.
    const std::vector<RgbImage> sources = test::DecodeFrames(recording, {49, 50, 51});
    ASSERT_EQ(sources.size(), 3u);
    double best = 1e9;
    int best_frame = -1;
    for (int n = 49; n <= 51; ++n) {
      // sources[0] holds frame 49, hence the offset.
      const double difference = MeanDifference(first, left, sources[n - 49], left);
      if (difference < best) {
        best = difference;
        best_frame = n;
      }
    }
    EXPECT_EQ(best_frame, 50);
    // One of the three is always the nearest, even for a wrong picture, so the difference must be
    // small as well. It is not zero, because the clip's picture has been encoded anew.
    EXPECT_LT(best, 8.0);
  }
}

TEST_F(ClipExport, ShowsTheFrontReddishAndTheRearBluishInBothLayouts) {
  const fs::path recording = MakeRecording();
  for (ClipLayout layout : {ClipLayout::kPictureInPicture, ClipLayout::kSideBySide}) {
    SCOPED_TRACE(layout == ClipLayout::kSideBySide ? "side by side" : "picture in picture");
    ClipRequest request = Request(recording, 0, 1000);
    request.layout = layout;
    request.output_path = (exports_.path() / "clip.mp4").string();
    ASSERT_EQ(Export(request).outcome, ClipOutcome::kDone);
    const ClipGeometry g = ClipGeometryFor(layout, kWidth, kHeight, kWidth, kHeight);
    const RgbImage frame = DecodeFrame(request.output_path, 10);
    ASSERT_EQ(frame.width, g.width);
    ASSERT_EQ(frame.height, g.height);
    // A box from x 0 to 160 and y 60 to 150: the left half of the front picture, which the rear
    // picture leaves free in both layouts.
    const ClipBox front_part{0, kHeight / 3, kWidth / 2, kHeight / 2};
    // Two pixels less on each side keep the edge, where the neighbouring picture may blend in, out
    // of the mean.
    const ClipBox rear_part{g.rear.x + 2, g.rear.y + 2, g.rear.width - 4, g.rear.height - 4};
    const test::Rgb front = test::MeanColour(frame, front_part), rear = test::MeanColour(frame, rear_part);
    EXPECT_TRUE(Reddish(front)) << front.r << "," << front.g << "," << front.b;
    EXPECT_TRUE(Bluish(rear)) << rear.r << "," << rear.g << "," << rear.b;
  }
}

TEST_F(ClipExport, BarTextChangesWithTheSpeedOfTheSampleShown) {
  const fs::path recording = MakeRecording();
  kit::GroundTruth truth;
  ASSERT_TRUE(kit::ReadGroundTruth(fs::path(recording).replace_extension(".truth").string(), &truth));
  const TelemetryTrack track = LoadTelemetry(recording.string());
  // The truth is indexed with positions worked out from the track's length, which only fits when
  // both hold the same number of samples.
  ASSERT_EQ(track.gps.size(), truth.samples.size());
  // The display's rule: frame n, 40n ms into the recording, shows the sample of that share of its length.
  const auto speed_of_frame = [&](int n) {
    // The cast comes before the division, which would otherwise drop the fraction. Frame 30 stands
    // at 1200 ms, which is 0.4 of a track of 3000 ms.
    const double position = static_cast<double>(n * kFrameMs) / track.duration_ms;
    const std::int32_t i = SampleIndexForPosition(position, static_cast<std::int64_t>(truth.samples.size()));
    return DisplayedSpeed(truth.samples[static_cast<std::size_t>(i)].gps.speed_knots, SpeedUnit::kKmh);
  };
  // Frames 5 and 30 while cruising, 40 while braking, 60 at a standstill.
  ASSERT_EQ(speed_of_frame(5), speed_of_frame(30));
  // These conditions are about the recording, not the export: comparing pictures below proves
  // something only if the speeds to be shown really are equal or different.
  ASSERT_NE(speed_of_frame(30), speed_of_frame(40));
  ASSERT_NE(speed_of_frame(40), speed_of_frame(60));

  ASSERT_EQ(Export(Request(recording, 0, kClipToEnd)).outcome, ClipOutcome::kDone);
  const fs::path clip = exports_.path() / "Event_15_05_21_13_09_12_0m00s-0m03s.mp4";
  const ClipGeometry g = ClipGeometryFor(ClipLayout::kPictureInPicture, kWidth, kHeight, kWidth, kHeight);
  const ClipBox speed = g.fields[kBarSpeed];
  const std::vector<RgbImage> frames = test::DecodeFrames(clip, {5, 30, 40, 60});
  ASSERT_EQ(frames.size(), 4u);
  const RgbImage &f5 = frames[0], &f30 = frames[1], &f40 = frames[2], &f60 = frames[3];
  // Without this, two empty boxes would pass the next check as equal.
  EXPECT_GT(test::BrightShare(f5, speed), 0.05);  // the text is there
  // The same text does not give identical pixels after video encoding, so a small difference is
  // allowed. Changed digits must exceed the much higher bound of 5.
  EXPECT_LT(MeanDifference(f5, speed, f30, speed), 1.5);
  EXPECT_GT(MeanDifference(f30, speed, f40, speed), 5.0);
  EXPECT_GT(MeanDifference(f40, speed, f60, speed), 5.0);
  // The clock moves on a second between frames 5 and 30 (13:09:12 and 13:09:13).
  const ClipBox seconds = Characters(g, kBarTime, 17, 2);
  EXPECT_GT(MeanDifference(f5, seconds, f30, seconds), 5.0);
}

TEST_F(ClipExport, TrackBesideTheClipHoldsExactlyTheSamplesOfItsSpan) {
  const fs::path recording = MakeRecording({"--route", "buenos-aires"});
  kit::GroundTruth truth;
  ASSERT_TRUE(kit::ReadGroundTruth(fs::path(recording).replace_extension(".truth").string(), &truth));
  const TelemetryTrack track = LoadTelemetry(recording.string());
  ASSERT_EQ(track.gps.size(), truth.samples.size());
  // Turns a time in the recording into the index of the sample shown then, by the same rule of
  // shares as the display.
  const auto sample_at = [&](std::int64_t ms) {
    return static_cast<std::size_t>(SampleIndexForPosition(static_cast<double>(ms) / track.duration_ms,
                                                           static_cast<std::int64_t>(truth.samples.size())));
  };

  ASSERT_EQ(Export(Request(recording, 1000, 2000)).outcome, ClipOutcome::kDone);
  const fs::path stem = exports_.path() / "Event_15_05_21_13_09_12_0m01s-0m02s";
  // From the sample shown at the start mark to the one shown the moment before the end mark, each once, in order,
  // with the values the maker wrote.
  const std::size_t first = sample_at(1000), last = sample_at(1999);
  const std::vector<std::string> rows = Lines(ReadText(stem.string() + ".csv"));
  // last - first + 1 samples and the header row.
  ASSERT_EQ(rows.size(), last - first + 2);
  EXPECT_EQ(rows[0], kCsvHeader);
  for (std::size_t i = first; i <= last; ++i) {
    const GpsRecord& gps = truth.samples[i].gps;
    // The index counts from the start of the recording and not of the clip, so a row can be found
    // again in the full track.
    const std::string expected = std::to_string(i) + "," + Fixed(NmeaToDegrees(SignedLatitudeNmea(gps)), 6) + "," +
                                 Fixed(NmeaToDegrees(SignedLongitudeNmea(gps)), 6) + "," +
                                 Fixed(gps.speed_knots * kKmhPerKnot, 2) + ",";
    // rfind from position 0 matches only at the very start of the row. The columns after the speed
    // are not compared, and the comma that ends the expected text makes sure the speed has no
    // further digits.
    EXPECT_EQ(rows[i - first + 1].rfind(expected, 0), 0u) << rows[i - first + 1] << " against " << expected;
  }
  const std::string gpx = ReadText(stem.string() + ".gpx");
  // The space after the tag name counts opening tags that carry attributes, one for each sample.
  EXPECT_EQ(Count(gpx, "<trkpt "), last - first + 1);
  EXPECT_NE(gpx.find("<trkpt lat=\"" + Fixed(NmeaToDegrees(SignedLatitudeNmea(truth.samples[first].gps)), 6) + "\""),
            std::string::npos);
  EXPECT_EQ(gpx.substr(gpx.size() - 7), "</gpx>\n");
}

TEST_F(ClipExport, WithoutTelemetryTheBarShowsTheTimeAndDashes) {
  const fs::path recording = MakeRecording({"--no-telemetry"});
  ASSERT_EQ(Export(Request(recording, 0, kClipToEnd)).outcome, ClipOutcome::kDone);
  const fs::path clip = exports_.path() / "Event_15_05_21_13_09_12_0m00s-0m03s.mp4";
  const ClipGeometry g = ClipGeometryFor(ClipLayout::kPictureInPicture, kWidth, kHeight, kWidth, kHeight);
  const std::vector<RgbImage> frames = test::DecodeFrames(clip, {5, 40});
  ASSERT_EQ(frames.size(), 2u);
  const RgbImage &f5 = frames[0], &f40 = frames[1];
  // These three fields depend on telemetry. Each must show something, and the same thing at 200
  // and at 1600 ms.
  for (ClipBarField field : {kBarSpeed, kBarPosition, kBarGSensor}) {
    const ClipBox& box = g.fields[field];
    // The bound is lower than the 0.05 used for a real speed, since dashes light up fewer pixels
    // than digits.
    EXPECT_GT(test::BrightShare(f5, box), 0.01) << field;
    EXPECT_LT(MeanDifference(f5, box, f40, box), 1.5) << field;
  }
  // The clock must go on without telemetry: 200 ms and 1600 ms into the recording fall in
  // different seconds.
  const ClipBox seconds = Characters(g, kBarTime, 17, 2);
  EXPECT_GT(MeanDifference(f5, seconds, f40, seconds), 5.0);
  // The track files are there, without samples.
  const std::string stem = (exports_.path() / "Event_15_05_21_13_09_12_0m00s-0m03s").string();
  // The whole file is compared, so a single row after the header would fail.
  EXPECT_EQ(ReadText(stem + ".csv"), "index,latitude,longitude,speed_kmh,gx,gy,gz,camera_time,utc_time,utc_offset,utc_offset_source\n");
  EXPECT_EQ(Count(ReadText(stem + ".gpx"), "<trkpt"), 0u);
}

TEST_F(ClipExport, ARecordingWithoutTheRearStreamGivesTheFrontAlone) {
  // The maps leave out the second video stream. The stream ids keep 1010 for the front and 1012
  // for the sound, as in a full recording, and 1011, the rear's, does not occur.
  const fs::path recording = test::MakeRecordingOfStreams(
      card_.path(), kName, {"-i", "SHARED", "-map", "0:v:0", "-map", "0:a", "-c", "copy", "-streamid", "0:1010", "-streamid", "1:1012"});
  for (ClipLayout layout : {ClipLayout::kPictureInPicture, ClipLayout::kSideBySide}) {
    ClipRequest request = Request(recording, 0, 1000);
    request.layout = layout;
    request.output_path = (exports_.path() / "front.mp4").string();
    const ClipResult result = Export(request);
    ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
    // A rear size of 0 by 0 asks for the geometry without a rear picture.
    const ClipGeometry g = ClipGeometryFor(layout, kWidth, kHeight, 0, 0);
    const RgbImage frame = DecodeFrame(request.output_path, 10);
    // The width stays that of the front even side by side, so no empty half is left for the
    // missing camera.
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, g.height);
    // Where the rear picture would stand, the front shows.
    const ClipGeometry with_rear = ClipGeometryFor(ClipLayout::kPictureInPicture, kWidth, kHeight, kWidth, kHeight);
    const test::Rgb corner = test::MeanColour(frame, with_rear.rear);
    EXPECT_FALSE(Bluish(corner)) << corner.r << "," << corner.g << "," << corner.b;
  }
}

// The rear camera unplugged after a second: the clip shows it while it was there and then the front alone, with
// every frame, instead of holding the front back until the end (or showing a frozen rear picture).
TEST_F(ClipExport, ARearStreamThatStopsGivesWayToTheFrontAlone) {
  // The option -t 1 stands before the second input and so shortens that one only. The rear picture
  // is taken from it and ends after a second, while the front and the sound run for the full
  // three.
  const fs::path recording = test::MakeRecordingOfStreams(
      card_.path(), kName,
      {"-i", "SHARED", "-t", "1", "-i", "SHARED", "-map", "0:v:0", "-map", "1:v:1", "-map", "0:a", "-c", "copy",
       "-streamid", "0:1010", "-streamid", "1:1011", "-streamid", "2:1012"});
  ASSERT_EQ(Export(Request(recording, 0, kClipToEnd)).outcome, ClipOutcome::kDone);
  const fs::path clip = exports_.path() / "Event_15_05_21_13_09_12_0m00s-0m03s.mp4";
  // The count shows that no front frame is lost when the rear stops. With at(0), a clip without
  // video fails the test instead of reading past the end.
  EXPECT_EQ(OfType(Probe(clip), "video").at(0).frames, kFrames);
  const ClipGeometry g = ClipGeometryFor(ClipLayout::kPictureInPicture, kWidth, kHeight, kWidth, kHeight);
  // Frame 10 is at 400 ms, while the rear is still there, and frame 60 at 2400 ms, well after its
  // end.
  const std::vector<RgbImage> frames = test::DecodeFrames(clip, {10, 60});
  ASSERT_EQ(frames.size(), 2u);
  const test::Rgb while_there = test::MeanColour(frames[0], g.rear), after = test::MeanColour(frames[1], g.rear);
  EXPECT_TRUE(Bluish(while_there)) << while_there.r << "," << while_there.g << "," << while_there.b;
  EXPECT_FALSE(Bluish(after)) << after.r << "," << after.g << "," << after.b;
}

TEST_F(ClipExport, CancellingLeavesNothingBehindAndAnOlderClipAsItWas) {
  const fs::path recording = MakeRecording();
  // This is the very name the export below would give its clip, so a run that wrote straight to
  // its target would destroy the older file.
  const fs::path older = exports_.path() / "Event_15_05_21_13_09_12_0m00s-0m03s.mp4";
  std::ofstream(older) << "an older clip";
  std::atomic<bool> cancel{false};
  int calls = 0;
  const ClipResult result = ExportClip(Request(recording, 0, kClipToEnd),
                                       [&](double fraction, double) {
                                         ++calls;
                                         EXPECT_LT(fraction, 1.0);
                                         // Cancels from inside the first progress report. A
                                         // fraction below 1 shows that the export was not yet
                                         // done, and the single call counted below shows that it
                                         // stopped before reporting again.
                                         cancel = true;
                                       },
                                       cancel);
  EXPECT_EQ(result.outcome, ClipOutcome::kCancelled);
  EXPECT_TRUE(result.files.empty());
  EXPECT_EQ(calls, 1);
  // The list must hold the older clip alone, which rules out a half-written video, track files and
  // working files at once.
  EXPECT_EQ(NamesIn(exports_.path()), std::vector<std::string>{older.filename()});
  std::stringstream kept;
  kept << std::ifstream(older).rdbuf();
  EXPECT_EQ(kept.str(), "an older clip");
}

TEST_F(ClipExport, AJobRunsOnItsOwnThreadReportsProgressAndCanBeCancelled) {
  const fs::path recording = MakeRecording();
  // Runs to the end: progress rises to 1 on the worker thread, then the result comes.
  std::vector<double> fractions;
  std::thread::id progress_thread, done_thread;
  int done_calls = 0;
  {
    // The callbacks run on the job's thread and write plain variables without a lock. The test
    // thread looks at them only after Wait has returned and the block has ended.
    ClipExportJob job(
        Request(recording, 0, kClipToEnd),
        [&](double fraction, double) {
          progress_thread = std::this_thread::get_id();
          fractions.push_back(fraction);
        },
        [&](const ClipResult&) {
          done_thread = std::this_thread::get_id();
          ++done_calls;
        });
    const ClipResult& result = job.Wait();
    EXPECT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
    EXPECT_TRUE(job.Finished());
  }
  EXPECT_EQ(done_calls, 1);
  EXPECT_NE(progress_thread, std::this_thread::get_id());
  // Two ids that were never set would be equal too. The single done call and the filled list of
  // fractions rule that out.
  EXPECT_EQ(done_thread, progress_thread);
  ASSERT_FALSE(fractions.empty());
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_EQ(fractions.back(), 1.0);
  // Empties the folder, so that the last check of this test speaks only of the cancelled job.
  // NamesIn has collected the names beforehand, so removing files does not disturb the loop.
  for (const auto& name : NamesIn(exports_.path())) fs::remove(exports_.path() / name);

  // Cancelled from this thread while it runs: the progress callback holds the worker until the cancel is given.
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, cancelled = false;
  // The job is declared after the mutex, the condition and the flags, and so is destroyed before
  // them, since its callback refers to them. Once cancelled is true it stays so, and a further
  // progress call would not block.
  ClipExportJob job(Request(recording, 0, kClipToEnd), [&](double, double) {
    std::unique_lock<std::mutex> lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return cancelled; });
  }, nullptr);
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return started; });
    // Cancel is given while the mutex is held. The worker needs that mutex to leave its wait, so
    // it can go on only when the cancel is already in place.
    job.Cancel();
    cancelled = true;
    changed.notify_all();
  }
  EXPECT_EQ(job.Wait().outcome, ClipOutcome::kCancelled);
  // Wait may be called again and gives the same result.
  EXPECT_EQ(job.Wait().message, "The export was cancelled.");
  EXPECT_TRUE(NamesIn(exports_.path()).empty());
}

TEST_F(ClipExport, BadInputGivesAClearMessageAndNoFile) {
  const fs::path recording = MakeRecording();
  // Named like a recording, so that only the contents can give it away.
  const fs::path text = card_.Write("Event_15_05_21_13_10_00.ts", "not a transport stream\n");
  struct Case {
    fs::path input;
    std::int64_t from_ms, to_ms;
    std::string message;
  };
  const Case cases[] = {
      {card_.path() / "missing.ts", 0, 1000, "The recording " + (card_.path() / "missing.ts").string() + " does not exist."},
      {text, 0, 1000, text.string() + " is not a camera recording (not an MPEG transport stream)."},
      {card_.path(), 0, 1000, card_.path().string() + " is a folder, not a recording."},
      {recording, 3000, 4000, "The clip (0:03 to 0:04) does not lie within the recording, which is 0:03 long."},
      {recording, 1000, 5000, "The clip (0:01 to 0:05) does not lie within the recording, which is 0:03 long."},
      {recording, 2000, 2000, "The clip must end after it starts."},
      {recording, -500, 2000, "The clip cannot start before the beginning of the recording."},
  };
  for (const Case& c : cases) {
    const ClipResult result = Export(Request(c.input, c.from_ms, c.to_ms));
    EXPECT_EQ(result.outcome, ClipOutcome::kFailed);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(result.files.empty());
    // Checked after every case, so a file left by one is reported with that case's message.
    EXPECT_TRUE(NamesIn(exports_.path()).empty()) << c.message;
  }
  ClipRequest over_recording = Request(recording, 0, 1000);
  over_recording.output_path = recording.string();
  EXPECT_EQ(Export(over_recording).message, "The clip cannot replace the recording it is cut from.");
  // The refusal must come before anything is written: the recording still has both its video
  // streams.
  EXPECT_EQ(OfType(Probe(recording, false), "video").size(), 2u);
  ClipRequest nowhere = Request(recording, 0, 1000);
  nowhere.output_folder = (exports_.path() / "gone").string();
  EXPECT_EQ(Export(nowhere).message, "The export folder " + nowhere.output_folder + "/ does not exist.");
}

// A write that fails says why: a name longer than the disk takes, and a full disk (a small memory file system
// mounted over the export folder in a private mount namespace of one thread; skipped where the test cannot mount).
TEST_F(ClipExport, AFailedWriteSaysWhyAndLeavesNoFile) {
  const fs::path recording = MakeRecording();
  ClipRequest long_name = Request(recording, 0, 1000);
  // The name has 304 characters, while the usual Linux file systems take at most 255 bytes.
  long_name.output_path = (exports_.path() / (std::string(300, 'n') + ".mp4")).string();
  const ClipResult too_long = Export(long_name);
  EXPECT_EQ(too_long.outcome, ClipOutcome::kFailed);
  EXPECT_NE(too_long.message.find(": the name is too long."), std::string::npos) << too_long.message;

  const std::string folder = exports_.path().string();
  std::string cannot;
  ClipResult full;
  std::vector<std::string> left;
  // A mount namespace belongs to the thread that unshares it and goes away with the thread, so
  // nothing needs unmounting. The root is made private first, or the small file system could
  // spread to the rest of the machine. The steps stop at the first that fails, which leaves its
  // reason in errno.
  std::thread([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
      cannot = std::string("cannot mount: ") + std::strerror(errno);
      return;
    }
    full = Export(Request(recording, 0, 3000));
    // The folder must be listed in here too: outside this thread the path leads to the ordinary
    // folder beneath the mount.
    left = NamesIn(exports_.path());
  }).join();
  // Skipping returns from the function it stands in, so it has to happen here and not inside the
  // thread, which only hands over the reason.
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  EXPECT_EQ(full.outcome, ClipOutcome::kFailed);
  EXPECT_NE(full.message.find("the disk is full."), std::string::npos) << full.message;
  EXPECT_TRUE(left.empty());
}

// The command line, run as a user runs it.
TEST_F(ClipExport, CommandLineWritesTheClipNamedOnItAndReportsProblems) {
  const fs::path recording = MakeRecording();
  const std::string tool = test::BuildPath("tarvix-export").string();
  const fs::path out = exports_.path() / "incident.mp4";
  // The two times are written in different forms, seconds with a fraction and minutes with
  // seconds: 500 and 2000 ms.
  const test::RunResult done = test::RunProgram(
      {tool, recording.string(), "--from", "0.5", "--to", "0:02", "--layout", "side", "--units", "mph", out.string()});
  ASSERT_EQ(done.status, 0) << done.err;
  const std::string stem = (exports_.path() / "incident").string();
  // The tool prints the files one to a line, in the order of the result's list.
  EXPECT_EQ(Lines(done.out), (std::vector<std::string>{out.string(), stem + ".gpx", stem + ".csv"}));
  const std::vector<ProbedStream> video = OfType(Probe(out), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0].width, 2 * kWidth);
  // A start mark between two frames takes the next one: 500 ms leads to frame 13 at 520 ms. Frame
  // 49 at 1960 ms is the last before the end, and 49 - 13 + 1 = 37.
  EXPECT_EQ(video[0].frames, 37);  // 520 to 1960 ms

  // Into a folder: named after the recording and the span.
  ASSERT_EQ(test::RunProgram({tool, recording.string(), "--to", "1", exports_.path().string()}).status, 0);
  EXPECT_TRUE(fs::exists(exports_.path() / "Event_15_05_21_13_09_12_0m00s-0m01s.mp4"));

  const test::RunResult late = test::RunProgram({tool, recording.string(), "--from", "5", "--to", "35", out.string() + "2"});
  // Status 1 stands for an export that failed, status 2 further down for a command line that
  // cannot be understood.
  EXPECT_EQ(late.status, 1);
  EXPECT_NE(late.err.find("tarvix-export: The clip (0:05 to 0:35) does not lie within the recording"), std::string::npos)
      << late.err;
  EXPECT_FALSE(fs::exists(out.string() + "2"));
  // In turn: no output named, an unknown layout, and a time that is not a number.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{recording.string()},
                                                {recording.string(), "--layout", "diagonal", out.string()},
                                                {recording.string(), "--from", "five", out.string()}}) {
    std::vector<std::string> argv = {tool};
    argv.insert(argv.end(), wrong.begin(), wrong.end());
    const test::RunResult usage = test::RunProgram(argv);
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: tarvix-export RECORDING"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvix
