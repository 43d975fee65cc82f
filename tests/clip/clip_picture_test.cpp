// What a clip does to the pictures when asked: a part of the front picture, enlarged with its pixels kept, and the
// viewer's picture adjustments on either camera; checked against the recording's own pixels and known colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "clip/clip_export.h"
#include "clip/clip_geometry.h"
#include "clip/clip_test_kit.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::RgbImage;

constexpr int kWidth = 320;  // the maker's shared test video, both cameras
constexpr int kHeight = 180;

// Every `factor`-th pixel of `box` of an enlarged picture, from the middle of each block: the picture before it
// was enlarged.
RgbImage BlockCentres(const RgbImage& image, const ClipBox& box, int factor) {
  RgbImage small{box.width / factor, box.height / factor, {}};
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      // Three bytes a pixel, row after row. With factor 4 the second pixel of a row is read at
      // column box.x + 4 + 2; with factor 1 the half is 0 and every pixel is read. The middle of a
      // block is farthest from its neighbours, whose colours can bleed in at the edges when the
      // clip is encoded.
      const std::size_t at = (static_cast<std::size_t>(box.y + y * factor + factor / 2) * image.width + box.x +
                              x * factor + factor / 2) * 3;
      small.pixels.insert(small.pixels.end(), image.pixels.begin() + at, image.pixels.begin() + at + 3);
    }
  return small;
}

// Luma as the pictures' colour space (BT.601) weighs the colours.
double Lightness(const test::Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

class ClipPicture : public ::testing::Test {
 protected:
  // The request is taken by value, so the layout, end and path set here do not reach the caller's
  // copy. Each call writes to the same clip.mp4: decode what you need from it before exporting
  // again.
  ClipResult Export(ClipRequest request) {
    request.layout = ClipLayout::kSideBySide;  // nothing over the front picture
    request.to_ms = 1000;
    request.output_path = (exports_.path() / "clip.mp4").string();
    const std::atomic<bool> cancel{false};
    return ExportClip(request, nullptr, cancel);
  }

  test::TempDir card_;
  test::TempDir exports_;
};

TEST_F(ClipPicture, ACropIsThatPartOfTheFrontPictureEnlargedByAWholeFactor) {
  const fs::path recording = test::MakeTestRecording(card_, "Rec_15_05_21_13_00_00.ts", {});
  struct Case {
    ClipCrop crop;
    int factor;
  };
  // The factor is the smaller of 320 / width and 180 / height, cut to a whole number. For 120x80
  // that is 2.67 and 2.25, so 2; for 200x120 it is 1.6 and 1.5, so 1; for 100x60 it is 3.2 and 3,
  // so 3.
  const Case cases[] = {
      {{80, 44, 200, 30}, 4},   // 4 x 44 = 176 fits the height: 4
      {{120, 80, 101, 41}, 2},  // odd offsets: cut with full colour
      {{200, 120, 61, 31}, 1},  // too wide to double
      {{100, 60, 0, 120}, 3},   // at the bottom edge
  };
  // Frame n of the clip is compared with frame n of the recording, which holds only because the
  // clip starts where the recording does.
  const std::vector<RgbImage> sources = test::DecodeFrames(recording, {0, 12});
  ASSERT_EQ(sources.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(ClipCropText(c.crop));
    ClipRequest request;
    request.input_path = recording.string();
    request.front_crop = c.crop;
    const ClipResult result = Export(request);
    ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
    const std::vector<test::ProbedStream> streams = test::Probe(result.files[0], false);
    ASSERT_FALSE(streams.empty());
    // The enlarged crop takes the place of the front picture in the layout, so a wrong factor
    // already shows in the size of the clip.
    const ClipGeometry g = ClipGeometryFor(ClipLayout::kSideBySide, c.crop.width * c.factor,
                                           c.crop.height * c.factor, kWidth, kHeight);
    EXPECT_EQ(streams[0].width, g.width);
    EXPECT_EQ(streams[0].height, g.height);

    const std::vector<RgbImage> frames = test::DecodeFrames(result.files[0], {0, 12});
    ASSERT_EQ(frames.size(), 2u);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const RgbImage shown =
          BlockCentres(frames[f], ClipBox{0, 0, c.crop.width * c.factor, c.crop.height * c.factor}, c.factor);
      const ClipBox whole{0, 0, c.crop.width, c.crop.height};
      const ClipBox part{c.crop.x, c.crop.y, c.crop.width, c.crop.height};
      // The limit leaves room for what encoding the picture again changes.
      EXPECT_LT(test::MeanDifference(shown, whole, sources[f], part), 10.0) << "frame " << f;
      // Of the parts around it, this one matches best: the crop is not a pixel off.
      double best = 1e9;
      // Both start outside the range searched, so the checks below fail if no position was
      // compared.
      int best_dx = 99, best_dy = 99;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const ClipBox near{part.x + dx, part.y + dy, part.width, part.height};
          // Positions that leave the recording's picture are skipped. For the crop at x = 0 that
          // ends at the bottom edge, 16 of the 49 remain.
          if (near.x < 0 || near.y < 0 || near.x + near.width > kWidth || near.y + near.height > kHeight) continue;
          const double difference = test::MeanDifference(shown, whole, sources[f], near);
          // Only a strictly smaller difference wins, so a picture without detail, equal
          // everywhere, would keep the first position tried and fail.
          if (difference < best) {
            best = difference;
            best_dx = dx;
            best_dy = dy;
          }
        }
      EXPECT_EQ(best_dx, 0) << "frame " << f;
      EXPECT_EQ(best_dy, 0) << "frame " << f;
    }
  }
}

TEST_F(ClipPicture, ACropOutsideThePictureOrOfOddSizeIsRefusedWithoutAFile) {
  const fs::path recording = test::MakeTestRecording(card_, "Rec_15_05_21_13_00_00.ts", {});
  // Each crop breaks one rule: 240 + 100 = 340 is past the width of 320, 182 is more than the
  // height of 180, and 101 is odd.
  const struct {
    ClipCrop crop;
    const char* says;
  } cases[] = {
      {{100, 60, 240, 0}, "does not lie within the front picture, which is 320x180"},
      {{320, 182, 0, 0}, "does not lie within"},
      {{101, 60, 0, 0}, "even width and height"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ClipCropText(c.crop));
    ClipRequest request;
    request.input_path = recording.string();
    request.front_crop = c.crop;
    // The check that can be made before an export and the export itself must give the same reason.
    EXPECT_NE(FrontCropProblem(request).find(c.says), std::string::npos) << FrontCropProblem(request);
    const ClipResult result = Export(request);
    EXPECT_EQ(result.outcome, ClipOutcome::kFailed);
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    // The folder is shared by the cases and never emptied, so a file left by any refused export is
    // seen here.
    EXPECT_TRUE(fs::is_empty(exports_.path()));
  }
}

TEST(ClipCropText, ReadsWidthHeightLeftAndTopAndNothingElse) {
  EXPECT_EQ(ParseClipCrop("160x90+360+68"), (ClipCrop{160, 90, 360, 68}));
  EXPECT_EQ(ClipCropText(ClipCrop{160, 90, 360, 68}), "160x90+360+68");
  // Missing or extra numbers, a size of zero, signs, a capital X, a trailing space and letters are
  // all refused; the text has to match to its end.
  for (const char* wrong : {"", "160x90", "160x90+1", "0x90+0+0", "160x0+0+0", "-160x90+0+0", "160x90+-1+0",
                            "160x90+1+2+3", "160X90+1+2", "160x90+1+2 ", "axb+c+d"})
    EXPECT_FALSE(ParseClipCrop(wrong)) << wrong;
}

// The results follow from rounding sizes up and offsets down to even numbers, then moving the part
// back inside the even area of the picture. For 321 at 320 in a width of 641, the size becomes
// 322, and 320 + 322 = 642 exceeds 640, so the offset becomes 318. A part that covers the whole
// picture gives no crop.
TEST(ClipCropOfZoom, TheShownPartOnEvenPixelsWithinThePicture) {
  const struct {
    ClipCrop shown;
    int width, height;
    std::optional<ClipCrop> crop;
  } cases[] = {
      {{160, 90, 360, 68}, 640, 360, ClipCrop{160, 90, 360, 68}},  // already even
      {{213, 120, 107, 61}, 640, 360, ClipCrop{214, 120, 106, 60}},
      {{427, 241, 213, 119}, 640, 360, ClipCrop{428, 242, 212, 118}},
      {{81, 45, 559, 315}, 640, 360, ClipCrop{82, 46, 558, 314}},     // against the far corner
      {{640, 360, 0, 0}, 640, 360, std::nullopt},                    // the whole picture
      {{641, 361, 0, 0}, 641, 361, std::nullopt},
      {{321, 181, 320, 180}, 641, 361, ClipCrop{322, 182, 318, 178}},  // an odd picture: its last pixel left out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ClipCropText(c.shown));
    const std::optional<ClipCrop> crop = EvenCropWithin(c.shown, c.width, c.height);
    // This must stop the test on a mismatch, as both values are dereferenced below.
    ASSERT_EQ(crop.has_value(), c.crop.has_value());
    if (!crop) continue;
    EXPECT_EQ(ClipCropText(*crop), ClipCropText(*c.crop));
    // A crop made from the zoom must pass the same check as one typed by hand.
    EXPECT_EQ(CropProblem(*crop, c.width, c.height), "");
  }
}

TEST_F(ClipPicture, AdjustmentsChangeTheirCamerasColoursAsTheySay) {
  // The front in four plain quarters: red top left, green top right, blue bottom left, yellow bottom right.
  const fs::path recording = card_.path() / "Rec_15_05_21_13_00_00.ts";
  const test::RunResult made =
      test::RunProgram({test::BuildPath("make-recording").string(), "recording", recording.string(),
                        "--front-quarters", "--size", "320x180", "--seconds", "2"});
  ASSERT_EQ(made.status, 0) << made.err;
  // The quarters are 160x90. The boxes keep at least 20 pixels away from their borders, where
  // encoding mixes the colours.
  const ClipBox red{40, 20, 80, 50};
  const ClipBox blue{40, 110, 80, 50};
  const ClipBox rear{kWidth + 40, 40, 240, 100};  // beside the front, the rear's tinted test pattern
  const auto grey = [](const test::Rgb& c) {
    return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && std::abs(c.r - c.b) < 8;
  };
  ClipRequest plain;
  plain.input_path = recording.string();
  ASSERT_EQ(Export(plain).outcome, ClipOutcome::kDone);
  // The colours to compare with come from a clip exported without adjustments, so what encoding
  // does to them is the same on both sides.
  const RgbImage as_recorded = test::DecodeFrame(exports_.path() / "clip.mp4", 5);
  ASSERT_GT(as_recorded.width, 0);
  const test::Rgb red_before = test::MeanColour(as_recorded, red);
  const test::Rgb blue_before = test::MeanColour(as_recorded, blue);
  const test::Rgb rear_before = test::MeanColour(as_recorded, rear);
  // Without a strong red and a coloured rear in the plain clip, the checks for less brightness and
  // for grey would prove nothing.
  ASSERT_GT(red_before.r, 200);
  ASSERT_FALSE(grey(rear_before));

  struct Case {
    const char* what;
    // The four numbers are brightness, contrast, gamma and saturation, in that order; empty braces
    // leave that camera's picture as recorded.
    PictureAdjustments front, rear;
    std::function<void(const test::Rgb& red, const test::Rgb& blue, const test::Rgb& rear)> check;
  };
  const Case cases[] = {
      {"no colour in front", {1, 1, 1, 0}, {},
       [&](const test::Rgb& r, const test::Rgb& b, const test::Rgb& back) {
         EXPECT_TRUE(grey(r)) << r.r << " " << r.g << " " << r.b;
         EXPECT_TRUE(grey(b));
         // Full red has a lightness of 0.299 * 255 = 76, which lies between the two limits.
         EXPECT_GT(r.r, 50);  // red's own lightness, not black
         EXPECT_LT(r.r, 110);
         EXPECT_NEAR(back.b, rear_before.b, 4) << "the rear as recorded";
       }},
      {"no colour behind", {}, {1, 1, 1, 0},
       [&](const test::Rgb& r, const test::Rgb&, const test::Rgb& back) {
         EXPECT_NEAR(r.r, red_before.r, 4);
         EXPECT_TRUE(grey(back)) << back.r << " " << back.g << " " << back.b;
       }},
      {"half the brightness", {0.5f, 1, 1, 1}, {},
       [&](const test::Rgb& r, const test::Rgb&, const test::Rgb&) { EXPECT_LT(r.r, red_before.r - 60); }},
      {"more brightness", {1.5f, 1, 1, 1}, {},
       [&](const test::Rgb&, const test::Rgb& b, const test::Rgb&) {
         // Plain blue has little room left in its own channel, so a rise of 150 in the sum needs
         // red and green to rise as well.
         EXPECT_GT(b.r + b.g + b.b, blue_before.r + blue_before.g + blue_before.b + 150);
       }},
      {"no contrast: one lightness, colours kept", {1, 0, 1, 1}, {},
       [&](const test::Rgb& r, const test::Rgb& b, const test::Rgb&) {
         // With no contrast red and blue meet at one lightness, while the distance between their
         // channels shows that the colour is still there.
         EXPECT_NEAR(Lightness(r), Lightness(b), 8);
         EXPECT_GT(r.r, r.b + 40);
         EXPECT_GT(b.b, b.r + 40);
       }},
      {"gamma lightens the dark blue", {1, 1, 2, 1}, {},
       [&](const test::Rgb&, const test::Rgb& b, const test::Rgb&) {
         // Blue weighs only 0.114 in the lightness, the least of the four quarters, so the effect
         // of gamma on dark tones is measured on it.
         EXPECT_GT(b.r + b.g + b.b, blue_before.r + blue_before.g + blue_before.b + 60);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the plain request, so no adjustment carries over from the case before.
    ClipRequest request = plain;
    request.front_adjustments = c.front;
    request.rear_adjustments = c.rear;
    ASSERT_EQ(Export(request).outcome, ClipOutcome::kDone);
    const RgbImage shown = test::DecodeFrame(exports_.path() / "clip.mp4", 5);
    ASSERT_GT(shown.width, 0);
    c.check(test::MeanColour(shown, red), test::MeanColour(shown, blue), test::MeanColour(shown, rear));
  }
}

}  // namespace
}  // namespace tarvix
