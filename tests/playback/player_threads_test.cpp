// The viewer on two real players while the test thread, in the place of the GUI thread, opens one recording after
// another the way a user pressing "next" quickly would: the players' callbacks keep the channels in step and pick
// samples while the telemetry of each recording arrives from the loader's thread. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "playback/channel_player.h"
#include "playback/player_test_kit.h"
#include "playback/viewer.h"
#include "playback/x_test_window.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tarvix {
namespace {

TEST(PlayerThreads, OpeningRecordingsOneAfterAnotherWhilePlaying) {
  test::XTestWindow front_window(320, 180), rear_window(320, 180);
  ASSERT_TRUE(front_window.IsOpen() && rear_window.IsOpen()) << "no X display";
  test::TempDir dir;
  test::MakeTestRecording(dir, "Rec_24_01_01_12_00_00.ts", {});
  test::MakeTestRecording(dir, "Rec_24_01_01_12_01_00.ts", {"--rate", "25"});
  test::MakeTestRecording(dir, "Rec_24_01_01_12_02_00.ts", {"--no-telemetry"});

  Viewer viewer(NewChannelPlayer(0, front_window.Id()), NewChannelPlayer(1, rear_window.Id()));
  std::atomic<int> changes{0};
  viewer.SetChangeNotification([&] { ++changes; });
  viewer.ShowFolder(dir.path().string());
  ASSERT_EQ(viewer.Recordings().Rows().size(), 3u);

  constexpr int kSteps = 12;
  for (int i = 0; i < kSteps; ++i) {
    // Some steps come while the previous recording is still starting, some well into playback.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50 + (i * 263) % 900);
    while (std::chrono::steady_clock::now() < until) {
      viewer.Sync();
      std::this_thread::sleep_for(10ms);
    }
    if (i % 4 == 3) {
      viewer.Stop();
    } else if (i % 5 == 4) {
      viewer.PlayPause();
    } else {
      viewer.PlayNext();
    }
  }
  // The first recording, which has telemetry, plays into its samples.
  viewer.ShowFolder(dir.path().string());
  EXPECT_TRUE(test::WaitUntil(
      [&] {
        const ViewerState state = viewer.Sync();
        return state.gsensor_shown == GSensorShown::kSample && state.telemetry_status == TelemetryStatus::kLoaded;
      },
      30s));
  const ViewerState state = viewer.Sync();
  EXPECT_EQ(state.current_name, "Rec_24_01_01_12_00_00.ts");
  EXPECT_LT(static_cast<std::size_t>(state.gsensor.index), state.telemetry->gsensor.size());
  EXPECT_GT(changes, 0);
}

}  // namespace
}  // namespace tarvix
