// Two channels on one recording with callbacks that do what the playback control does, while the test
// thread opens one recording after another the way a user pressing "next" quickly would. Run under
// ThreadSanitizer too: the telemetry is read on the event threads while Open replaces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "playback/player_test_kit.h"
#include "playback/vlc_wrapper.h"
#include "playback/x_test_window.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tarvix {
namespace {

struct Channels {
  // Each callback uses both players: neither may run while one of them goes.
  ~Channels() {
    front.DetachEvents();
    rear.DetachEvents();
  }

  VLCWrapper front{0};
  VLCWrapper rear{1};
  std::atomic<int> time_changes{0};
  std::atomic<int> samples_read{0};
  std::atomic<int> torn_samples{0};
};

// Reads the sample for the current position the way the display picks it.
void ReadSampleAtPosition(Channels& c) {
  const float position = c.front.GetPosition();
  const auto telemetry = c.front.GetTelemetry();
  const int count = static_cast<int>(telemetry->gps.size());
  if (count == 0 || position < 0) return;
  const int index = std::clamp(static_cast<int>(position * count), 0, count - 1);
  if (telemetry->gsensor.size() != telemetry->gps.size()) ++c.torn_samples;
  GpsRecord gps = telemetry->gps[index];
  GSensorRecord gsensor = telemetry->gsensor[index];
  if (gps.latitude_hemisphere != 'N' && gps.latitude_hemisphere != 'S') ++c.torn_samples;
  (void)gsensor;
  // The copying accessors may meet another recording already; they must never read past its end.
  c.front.GetGpsRecord(index, &gps);
  c.front.GetGsensorRecord(index, &gsensor);
  ++c.samples_read;
}

void FrontCallback(const libvlc_event_t* event, void* data) {
  auto& c = *static_cast<Channels*>(data);
  if (event->type != libvlc_MediaPlayerTimeChanged) return;
  ++c.time_changes;
  const int rear = c.rear.GetState();
  if (rear == kStatePaused) {
    c.rear.Play();
  } else if (rear != kStatePlaying && rear != kStateEnded) {
    c.rear.Pause();
  }
  ReadSampleAtPosition(c);
}

void RearCallback(const libvlc_event_t* event, void* data) {
  auto& c = *static_cast<Channels*>(data);
  if (event->type != libvlc_MediaPlayerTimeChanged) return;
  const int front = c.front.GetState();
  if (front == kStatePaused) {
    c.front.Play();
  } else if (front != kStatePlaying) {
    c.rear.Pause();
  }
}

TEST(PlayerThreads, OpeningRecordingsOneAfterAnotherWhilePlaying) {
  test::XTestWindow front_window(320, 180), rear_window(320, 180);
  ASSERT_TRUE(front_window.IsOpen() && rear_window.IsOpen()) << "no X display";
  test::TempDir dir;
  const std::vector<std::pair<fs::path, std::string>> recordings = {
      {test::MakeTestRecording(dir, "Rec_24_01_01_12_00_00.ts", {}), "Rec_24_01_01_12_00_00.ts"},
      {test::MakeTestRecording(dir, "Rec_24_01_01_12_01_00.ts", {"--rate", "25"}), "Rec_24_01_01_12_01_00.ts"},
      {test::MakeTestRecording(dir, "Rec_24_01_01_12_02_00.ts", {"--no-telemetry"}), "Rec_24_01_01_12_02_00.ts"},
  };

  Channels c;
  c.front.AttachEvents(&FrontCallback, &c);
  c.rear.AttachEvents(&RearCallback, &c);
  c.front.SetXWindow(front_window.Id());
  c.rear.SetXWindow(rear_window.Id());

  auto open_and_play = [&](const std::pair<fs::path, std::string>& recording) {
    ASSERT_TRUE(c.front.Open(recording.first.string(), recording.second));
    c.rear.Open(recording.first.string(), recording.second);
    c.front.Play();
    c.rear.Play();
  };
  constexpr int kOpens = 12;
  for (int i = 0; i < kOpens; ++i) {
    open_and_play(recordings[i % recordings.size()]);
    // Some opens come while the previous one is still starting, some well into playback.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + (i * 263) % 900));
    if (i % 4 == 3) {
      c.front.Stop();
      c.rear.Stop();
    } else if (i % 5 == 4) {
      c.front.Pause();
    }
  }
  // The last one plays into its samples.
  const int samples_before = c.samples_read;
  open_and_play(recordings[0]);
  EXPECT_TRUE(test::WaitUntil([&] { return c.samples_read > samples_before; }, 30s));
  EXPECT_GT(c.time_changes, 0);
  EXPECT_EQ(c.torn_samples, 0);
}

}  // namespace
}  // namespace tarvix
