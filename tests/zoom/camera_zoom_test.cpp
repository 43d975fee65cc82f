// Both cameras' zoom given to their players as crops, with fake players.
#include <gtest/gtest.h>

#include "playback/fake_player.h"
#include "zoom/camera_zoom.h"

namespace tarvix {
namespace {

using test::FakePlayer;

TEST(CameraZoom, EachCameraIsCroppedOnItsOwnAtItsPicturesResolution) {
  FakePlayer front(kStatePlaying), rear(kStatePlaying);
  front.picture_width = 1280;
  front.picture_height = 720;
  rear.picture_width = 640;
  rear.picture_height = 360;
  CameraZoom zoom(front, rear);
  zoom.ZoomAround(1, 2, {0.5, 0.5});
  EXPECT_EQ(rear.crop, "160+90+160+90");
  EXPECT_EQ(front.Count("SetCrop"), 0) << "the other camera is left alone";
  zoom.ZoomAround(0, 4, {0.75, 0.25});
  EXPECT_EQ(front.crop, "720+135+240+405");
  EXPECT_EQ(zoom.ShownRegion(0), (PictureRect{720, 135, 320, 180}));
  zoom.PanBy(1, -1, 0);
  EXPECT_EQ(rear.crop, "0+90+320+90");
  zoom.Reset(1);
  EXPECT_EQ(rear.crop, "") << "the whole picture again";
  EXPECT_EQ(front.crop, "720+135+240+405");
}

TEST(CameraZoom, APictureThatComesLaterOrChangesSizeGetsTheSamePart) {
  FakePlayer front, rear;
  CameraZoom zoom(front, rear);
  // Zoomed before the recording shows its first picture: nothing to crop yet.
  zoom.ZoomAround(0, 2, {0.5, 0.5});
  EXPECT_EQ(front.Count("SetCrop"), 0);
  EXPECT_DOUBLE_EQ(zoom.Of(0).Factor(), 2);
  front.picture_width = 640;
  front.picture_height = 360;
  zoom.Apply();
  EXPECT_EQ(front.crop, "160+90+160+90");
  zoom.Apply();
  EXPECT_EQ(front.Count("SetCrop"), 1) << "the player keeps its crop; it is not given again";
  // The next recording, of another size: the same part of it.
  front.picture_width = 1920;
  front.picture_height = 1080;
  zoom.Apply();
  EXPECT_EQ(front.crop, "480+270+480+270");
  // Between recordings the player has no picture: the crop it has stands.
  front.picture_width = 0;
  zoom.Apply();
  EXPECT_EQ(front.Count("SetCrop"), 2);
  EXPECT_EQ(zoom.ShownRegion(0), (PictureRect{480, 270, 960, 540}));
}

}  // namespace
}  // namespace tarvix
