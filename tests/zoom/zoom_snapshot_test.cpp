// Snapshots of a zoomed camera with fake players: the whole picture under the number, the part shown beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "playback/fake_player.h"
#include "playback/png_text.h"
#include "playback/snapshot_capture.h"
#include "support/temp_dir.h"
#include "zoom/camera_zoom.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::FakePlayer;

constexpr const char* kName = "Event_24_05_17_08_30_15.ts";

TEST(ZoomSnapshot, AZoomedCameraSavesItsWholePictureAndBesideItThePartShownWithItsNotes) {
  test::TempDir dir;
  const std::string folder = dir.path().string() + "/";
  FakePlayer front(kStatePlaying), rear(kStatePaused);
  front.picture_width = 640;
  front.picture_height = 360;
  CameraZoom zoom(front, rear);
  zoom.ZoomAround(0, 4, {0.75, 0.25});
  ASSERT_EQ(front.crop, "360+68+120+202");
  // The zoomed number's partner name is taken: the next number serves.
  std::ofstream(dir.path() / "Event_24_05_17_08_30_1_0001_zoom.PNG") << "x";
  const SnapshotZoom zoomed = zoom.ForSnapshot(0);
  SnapshotZoom any_size = zoomed;  // the fake's one-pixel pictures stand for pictures of either size
  any_size.width = any_size.height = any_size.zoomed_width = any_size.zoomed_height = 0;
  front.calls.clear();
  const std::vector<SnapshotOutcome> outcomes =
      CaptureSnapshots({&front, &rear}, folder, kName, {{"Source", kName}}, {any_size, zoom.ForSnapshot(1)});
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].failure, "");
  EXPECT_EQ(fs::path(outcomes[0].path).filename(), "Event_24_05_17_08_30_1_0002.PNG");
  EXPECT_EQ(fs::path(outcomes[0].zoomed_path).filename(), "Event_24_05_17_08_30_1_0002_zoom.PNG");
  EXPECT_EQ(fs::path(outcomes[1].path).filename(), "Event_24_05_17_08_30_1_0003.PNG");
  EXPECT_EQ(outcomes[1].zoomed_path, "") << "the rear camera shows its whole picture";
  EXPECT_EQ(rear.Count("SetCrop"), 0);
  // The whole picture without the crop, then the part with it; the player keeps playing zoomed.
  EXPECT_EQ(front.calls, (std::vector<std::string>{"Pause", "SetCrop", "TakeSnapshot", "SetCrop", "TakeSnapshot", "Play"}));
  EXPECT_EQ(front.crop, "360+68+120+202");
  EXPECT_EQ(ReadPngTexts(outcomes[0].path), (PngTexts{{"Source", kName}}));
  EXPECT_EQ(ReadPngTexts(outcomes[0].zoomed_path),
            (PngTexts{{"Source", kName}, {"Zoom", "4x"}, {"Zoomed Part", "160x90+360+68 of 640x360"}}));

  // A player that never gives the part at its size: said so, and the crop is back.
  const std::vector<SnapshotOutcome> failed = CaptureSnapshots({&front}, folder, kName, {}, {zoomed});
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed[0].failure, "");
  EXPECT_FALSE(fs::exists(failed[0].zoomed_path));
  EXPECT_EQ(front.crop, "360+68+120+202");
}

}  // namespace
}  // namespace tarvix
