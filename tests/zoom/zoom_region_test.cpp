// The zoom arithmetic: factor steps, the part shown around a point, its clamping to the picture, and the crop.
#include <gtest/gtest.h>

#include "zoom/zoom_region.h"

namespace tarvix {
namespace {

TEST(ZoomRegion, StepsThroughFixedFactorsBetweenOneAndEight) {
  ZoomRegion zoom;
  EXPECT_FALSE(zoom.ZoomAround(-1)) << "nothing below 1x";
  const double expected[] = {1.5, 2, 3, 4, 6, 8};
  for (double factor : expected) {
    EXPECT_TRUE(zoom.ZoomAround(1));
    EXPECT_DOUBLE_EQ(zoom.Factor(), factor);
  }
  EXPECT_FALSE(zoom.ZoomAround(1)) << "nothing beyond 8x";
  EXPECT_TRUE(zoom.ZoomAround(-2));
  EXPECT_DOUBLE_EQ(zoom.Factor(), 4);
  EXPECT_TRUE(zoom.ZoomAround(100));
  EXPECT_DOUBLE_EQ(zoom.Factor(), 8);
  EXPECT_TRUE(zoom.Reset());
  EXPECT_FALSE(zoom.IsZoomed());
  EXPECT_EQ(zoom.RegionIn(640, 360), (PictureRect{0, 0, 640, 360}));
  EXPECT_FALSE(zoom.Reset());
}

TEST(ZoomRegion, ThePointUnderThePointerStaysThereAndThePartStaysInsideThePicture) {
  struct Case {
    const char* what;
    ShownPoint at;
    int steps;
    PictureRect region;  // of a 640x360 picture
  };
  const Case cases[] = {
      // The centre of the top right quarter (480, 90) stays at three quarters across, a quarter down.
      {"4x at a quarter's centre", {0.75, 0.25}, 4, {360, 68, 160, 90}},
      {"2x at the centre", {0.5, 0.5}, 2, {160, 90, 320, 180}},
      {"8x at the top left corner", {0, 0}, 6, {0, 0, 80, 45}},
      {"8x at the bottom right corner", {1, 1}, 6, {560, 315, 80, 45}},
      {"points outside the picture count as its edge", {-3, 7}, 2, {0, 180, 320, 180}},
  };
  for (const Case& c : cases) {
    ZoomRegion zoom;
    zoom.ZoomAround(c.steps, c.at);
    EXPECT_EQ(zoom.RegionIn(640, 360), c.region) << c.what;
  }
  // In steps, the same point stays under the pointer each time.
  ZoomRegion stepped;
  for (int i = 0; i < 4; ++i) stepped.ZoomAround(1, {0.75, 0.25});
  EXPECT_EQ(stepped.RegionIn(640, 360), (PictureRect{360, 68, 160, 90}));
  // Out again around another point, clamped to the picture: the part never leaves it.
  stepped.ZoomAround(-3, {0, 1});
  const PictureRect out = stepped.RegionIn(640, 360);
  EXPECT_EQ(out.width, 427);
  EXPECT_GE(out.x, 0);
  EXPECT_LE(out.x + out.width, 640);
  EXPECT_LE(out.y + out.height, 360);
}

TEST(ZoomRegion, PanningMovesByTheShownPartAndStopsAtTheEdges) {
  ZoomRegion zoom;
  EXPECT_FALSE(zoom.PanBy(0.25, 0)) << "the whole picture cannot move";
  zoom.ZoomAround(4, {0.25, 0.25});  // 4x over the top left quarter
  EXPECT_EQ(zoom.RegionIn(640, 360), (PictureRect{120, 68, 160, 90}));
  // One shown width to the right: into the next quarter.
  EXPECT_TRUE(zoom.PanBy(1.5, 0));
  EXPECT_EQ(zoom.RegionIn(640, 360), (PictureRect{360, 68, 160, 90}));
  EXPECT_TRUE(zoom.PanBy(100, 100));
  EXPECT_EQ(zoom.RegionIn(640, 360), (PictureRect{480, 270, 160, 90}));
  EXPECT_FALSE(zoom.PanBy(1, 1)) << "already at the corner";
  // The same part of a picture of another size (the next recording).
  EXPECT_EQ(zoom.RegionIn(1280, 720), (PictureRect{960, 540, 320, 180}));
  EXPECT_EQ(zoom.RegionIn(0, 0), PictureRect{});
}

TEST(ZoomRegion, TheCropGivesThePartsBordersAndNothingForTheWholePicture) {
  EXPECT_EQ(CropBorders({360, 68, 160, 90}, 640, 360), "360+68+120+202");
  EXPECT_EQ(CropBorders({0, 0, 640, 360}, 640, 360), "");
  EXPECT_EQ(CropBorders({}, 640, 360), "");
  EXPECT_EQ(CropBorders({600, 0, 80, 45}, 640, 360), "") << "a part beyond the picture is not cropped";
  // Where a pane point falls on the picture: a 16:9 picture in a 4:3 pane has bars above and below.
  const ShownPoint centre = PointOnShownPart(157, 117, 315, 235, 640, 360);
  EXPECT_NEAR(centre.x, 0.5, 0.01);
  EXPECT_NEAR(centre.y, 0.5, 0.01);
  const ShownPoint on_bar = PointOnShownPart(0, 5, 315, 235, 640, 360);
  EXPECT_DOUBLE_EQ(on_bar.y, 0) << "the bar above counts as the picture's top";
  const ShownPoint quarter = PointOnShownPart(480, 90, 640, 360, 640, 360);
  EXPECT_DOUBLE_EQ(quarter.x, 0.75);
  EXPECT_DOUBLE_EQ(quarter.y, 0.25);
}

}  // namespace
}  // namespace tarvix
