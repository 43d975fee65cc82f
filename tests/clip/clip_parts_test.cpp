// The parts of the clip export that need no video: names, span checks, the picture's geometry and the bar's texts.
#include <gtest/gtest.h>

#include <cstring>

#include "clip/clip_bar.h"
#include "clip/clip_geometry.h"
#include "clip/clip_request.h"

namespace tarvix {
namespace {

// Times are cut to whole seconds, not rounded: 59999 ms gives 0m59s and 125500 ms gives 2m05s.
// Minutes never turn into hours, so 75 * 60000 ms reads 75m00s. The folder and the extension of
// the recording are dropped, and a name with neither is used as it is.
TEST(ClipFileName, NamesTheRecordingAndTheSpanInMinutesAndSeconds) {
  EXPECT_EQ(ClipFileName("Event_15_05_21_13_09_12.ts", 5000, 35000), "Event_15_05_21_13_09_12_0m05s-0m35s.mp4");
  EXPECT_EQ(ClipFileName("Rec_15_05_21_13_08_51.ts", 59999, 125500), "Rec_15_05_21_13_08_51_0m59s-2m05s.mp4");
  EXPECT_EQ(ClipFileName("clip", 0, 3000), "clip_0m00s-0m03s.mp4");
  EXPECT_EQ(ClipFileName("/card/Event/Event_1.ts", 0, 75 * 60000), "Event_1_0m00s-75m00s.mp4");
}

TEST(SpanProblem, AcceptsOnlyASpanInsideTheRecording) {
  struct Case {
    std::int64_t from, to;
    const char* problem;  // the start of the message; null: no problem
  };
  // The recording is 3000 ms long and the end of a span is exclusive, so 3000 is a valid end but
  // not a valid start. In the last case 3001 ms is one too many, yet the message says 0:03, as its
  // times are cut to whole seconds.
  const Case cases[] = {
      {0, 3000, nullptr},
      {2999, 3000, nullptr},
      {-1, 2000, "The clip cannot start before"},
      {1000, 1000, "The clip must end after it starts."},
      {2000, 1000, "The clip must end after it starts."},
      {3000, 4000, "The clip (0:03 to 0:04) does not lie within the recording, which is 0:03 long."},
      {1000, 3001, "The clip (0:01 to 0:03) does not lie within"},
  };
  for (const Case& c : cases) {
    const std::string problem = SpanProblem(c.from, c.to, 3000);
    // Searching backwards from position 0 can match only there, so the expected text must be the
    // start of the message, not just somewhere in it.
    if (c.problem == nullptr)
      EXPECT_EQ(problem, "") << c.from << "-" << c.to;
    else
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
  }
  EXPECT_EQ(ClipTimeText(3723000), "1:02:03");
}

// Shared edges count as inside, so a field may fill its bar from edge to edge.
bool Inside(const ClipBox& inner, const ClipBox& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict: boxes that only touch do not overlap, as when one ends at x = 320
// and the next starts there.
bool Overlap(const ClipBox& a, const ClipBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(ClipGeometry, KeepsTheFrontWholeAndTheBarAndRearPictureApart) {
  struct Case {
    ClipLayout layout;
    int front_w, front_h, rear_w, rear_h;
    int width;  // of the clip
  };
  // A rear size of 0 x 0 stands for a recording without a rear picture. Side by side, a 640x360
  // rear beside a 720 high front doubles to 1280x720, hence 1280 + 1280 = 2560.
  const Case cases[] = {
      {ClipLayout::kPictureInPicture, 1280, 720, 640, 360, 1280},
      {ClipLayout::kPictureInPicture, 320, 180, 320, 180, 320},
      {ClipLayout::kPictureInPicture, 1920, 1080, 0, 0, 1920},
      {ClipLayout::kSideBySide, 1280, 720, 640, 360, 2560},  // the rear scaled to the front's height
      {ClipLayout::kSideBySide, 320, 180, 320, 180, 640},
      {ClipLayout::kSideBySide, 640, 360, 0, 0, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.front_w) + "x" + std::to_string(c.front_h) + " rear " + std::to_string(c.rear_w));
    const ClipGeometry g = ClipGeometryFor(c.layout, c.front_w, c.front_h, c.rear_w, c.rear_h);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height % 2, 0);
    EXPECT_EQ(g.has_rear, c.rear_w > 0);
    const ClipBox picture{0, 0, g.width, g.height};
    EXPECT_EQ(g.front.width, c.front_w);
    EXPECT_EQ(g.front.height, c.front_h);
    // The bar lies below the pictures, so it hides nothing of the road.
    EXPECT_EQ(g.bar.y, c.front_h);
    EXPECT_EQ(g.bar.y + g.bar.height, g.height);
    EXPECT_GE(g.font_size, 10);
    for (int f = 0; f < kBarFieldCount; ++f) {
      EXPECT_TRUE(Inside(g.fields[f], g.bar)) << f;
      // Each character is given 0.6 of the font size: 8 characters at size 10 need 48 pixels. A
      // narrower field could not hold its longest text.
      EXPECT_GE(g.fields[f].width, static_cast<int>(kBarFieldChars[f] * g.font_size * 0.6)) << f;
      for (int other = f + 1; other < kBarFieldCount; ++other) EXPECT_FALSE(Overlap(g.fields[f], g.fields[other]));
    }
    if (!g.has_rear) continue;
    // The border lies outside the rear picture, so the box grows by it on all four sides before it
    // is checked. Side by side the rear has the front's full height, which leaves no room for a
    // border.
    const ClipBox framed{g.rear.x - g.rear_border, g.rear.y - g.rear_border, g.rear.width + 2 * g.rear_border,
                         g.rear.height + 2 * g.rear_border};
    EXPECT_TRUE(Inside(framed, picture));
    EXPECT_FALSE(Overlap(framed, g.bar));
    EXPECT_EQ(g.rear.width % 2, 0);
    EXPECT_EQ(g.rear.height % 2, 0);
    if (c.layout == ClipLayout::kSideBySide) {
      EXPECT_EQ(g.rear.x, c.front_w);
      EXPECT_EQ(g.rear.height, c.front_h);
    } else {
      // A third of the front's width, in its top right corner, the rear's shape kept.
      EXPECT_TRUE(Inside(framed, g.front));
      EXPECT_NEAR(g.rear.width, c.front_w / 3, 2);
      // The shapes are compared by cross-multiplying, without division. For a 640x360 rear shown
      // 426 wide the exact height is 239.6, and the tolerance of two lines accepts 238 to 241.
      EXPECT_NEAR(g.rear.height * c.rear_w, g.rear.width * c.rear_h, 2 * c.rear_w);
      EXPECT_GT(g.rear.x, c.front_w / 2);
      EXPECT_LT(g.rear.y, c.front_h / 8);
    }
  }
}

// Positions are degrees and minutes in one number: 3720.6339 is 37 degrees and 20.6339 minutes,
// and 20.6339 / 60 = 0.343898. Fields not set here stay zero.
TelemetryPacket Sample(double speed_knots, double a0) {
  TelemetryPacket p{};
  p.gps.latitude = 3720.6339;  // 37.343898
  p.gps.longitude = 5822.8;    // 58.38, west below
  p.gps.latitude_hemisphere = 'N';
  p.gps.longitude_hemisphere = 'W';
  p.gps.speed_knots = speed_knots;
  p.gsensor.a0 = a0;
  p.gsensor.a1 = -0.05;
  return p;
}

TEST(ClipBar, ShowsTheDisplaysSampleForEachMomentWithTheRealTime) {
  // Ten samples over one second, the speed rising by 10 knots each.
  TelemetryTrack track;
  track.result = TelemetryReadResult::kRead;
  for (int i = 0; i < 10; ++i) {
    const TelemetryPacket p = Sample(10.0 * i, 0.1 * i);
    track.gps.push_back(p.gps);
    track.gsensor.push_back(p.gsensor);
  }
  // At 250 ms the index is 250 * 10 / 1000 = 2.5, cut to 2, and 20 knots * 1.852 = 37.04 km/h. The
  // bar shows a0 under Z and a1 under Y.
  const ClipBar bar(track, RecordingStartOf("Event_15_05_21_13_09_59.ts"), 1000, SpeedUnit::kKmh);
  EXPECT_EQ(bar.TextsAt(0), (ClipBarTexts{"2015-05-21 13:09:59", "  0 km/h", "37.343898, -58.380000",
                                          "X:0000 Y:-012 Z:0000"}));
  // 250 ms is a quarter of the recording: sample 2 of 10, 20 knots.
  EXPECT_EQ(bar.TextsAt(250), (ClipBarTexts{"2015-05-21 13:09:59", " 37 km/h", "37.343898, -58.380000",
                                            "X:0000 Y:-012 Z:0051"}));
  // The end of the recording and beyond it show the last sample, never one past it.
  EXPECT_EQ(bar.TextsAt(1000)[kBarSpeed], "166 km/h");
  // The clock runs on with the position although the sample stays at the last one.
  EXPECT_EQ(bar.TextsAt(1000)[kBarTime], "2015-05-21 13:10:00");
  const ClipBar mph(track, std::nullopt, 1000, SpeedUnit::kMph);
  // 90 knots are 103.57 mph; speeds are cut, not rounded.
  EXPECT_EQ(mph.TextsAt(999)[kBarSpeed], "103 mph");
  EXPECT_EQ(mph.TextsAt(999)[kBarTime], "---------- --:--:--");  // a name without a time
}

TEST(ClipBar, ShowsDashesForValuesARecordingWithoutTelemetryDoesNotHave) {
  const TelemetryTrack none;
  // The time comes from the file name alone, so it is shown even without telemetry: 1500 ms after
  // 13:08:51 is 13:08:52, the half second cut.
  const ClipBar bar(none, RecordingStartOf("Rec_15_05_21_13_08_51.ts"), 3000, SpeedUnit::kKmh);
  EXPECT_EQ(bar.TextsAt(1500), (ClipBarTexts{"2015-05-21 13:08:52", "--- km/h", "--.------, ---.------",
                                             "X:---- Y:---- Z:----"}));
  // The dashes must fit the same character counts from which the geometry test derives the least
  // width of a field.
  for (int f = 0; f < kBarFieldCount; ++f) EXPECT_LE(static_cast<int>(bar.TextsAt(0)[f].size()), kBarFieldChars[f]);
}

}  // namespace
}  // namespace tarvix
