// Real playback of recordings from the recording maker, shown in X11 windows (Xvfb in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <vector>

#include "playback/player_test_kit.h"
#include "playback/vlc_wrapper.h"
#include "playback/x_test_window.h"
#include "recording_kit/ground_truth.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tarvix {
namespace {

using test::EventLog;
using test::MakeTestRecording;
using test::TempDir;
using test::WaitUntil;
using test::XTestWindow;

// Generous: sanitizer builds play on two shared cores.
constexpr auto kWait = 30s;
constexpr unsigned kVideoWidth = 320, kVideoHeight = 180;  // the maker's shared test video
constexpr const char* kName = "Rec_24_01_01_12_00_00.ts";

// The front channel showing in a window, with a log of the events its callback received.
struct FrontPlayer {
  explicit FrontPlayer(std::uint32_t window, EventLog::Hook hook = nullptr) {
    events.SetHook(std::move(hook));
    player.AttachEvents(&EventLog::Callback, &events);
    player.SetXWindow(window);
  }
  EventLog events;  // outlives the player, whose event thread calls it
  VLCWrapper player{0};
};

bool PlaysToTheFirstTimeChange(VLCWrapper& player, EventLog& events) {
  const int before = events.Count(libvlc_MediaPlayerTimeChanged);
  player.Play();
  return events.WaitFor(libvlc_MediaPlayerTimeChanged, before + 1, kWait);
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.IsOpen()) << "no X display"; }

  fs::path Recording(const std::string& name, const std::vector<std::string>& options = {}) {
    return MakeTestRecording(dir_, name, options);
  }

  TempDir dir_;
  XTestWindow window_{kVideoWidth, kVideoHeight};
};

TEST_F(PlayerTest, EachChannelShowsItsOwnCameraInSnapshotsOfTheVideoSize) {
  const fs::path recording = Recording(kName);
  XTestWindow rear_window(kVideoWidth, kVideoHeight);
  VLCWrapper front(0), rear(1);
  ASSERT_TRUE(front.HasPlayer() && rear.HasPlayer());
  front.SetXWindow(window_.Id());
  rear.SetXWindow(rear_window.Id());
  ASSERT_TRUE(front.Open(recording.string(), kName));
  ASSERT_TRUE(rear.Open(recording.string(), kName));

  const fs::path early = dir_.path() / "early.png";
  EXPECT_FALSE(front.TakeSnapshot(early.string(), 0, 0)) << "no picture before playback";
  EXPECT_FALSE(fs::exists(early));

  front.Play();
  rear.Play();
  // Half speed leaves time for the pictures below before the three seconds are over.
  front.SetRate(0.5f);
  rear.SetRate(0.5f);
  // Halfway in, the rear stream has had a key frame since it was chosen (the test video has one a second).
  ASSERT_TRUE(WaitUntil([&] { return front.GetPosition() >= 0.5f && rear.GetPosition() >= 0.5f; }, kWait));

  struct Shot {
    VLCWrapper* player;
    const char* file;
    bool reddish;  // front camera; the rear one is bluish
  };
  for (const Shot& shot : {Shot{&front, "front.png", true}, Shot{&rear, "rear.png", false}}) {
    SCOPED_TRACE(shot.file);
    const fs::path path = dir_.path() / shot.file;
    // A slow machine may not have shown a picture yet (it drops late ones), so this may take tries.
    ASSERT_TRUE(WaitUntil([&] { return shot.player->TakeSnapshot(path.string(), 0, 0); }, kWait));
    const test::PngSize size = test::ReadPngSize(path);
    EXPECT_EQ(size.width, kVideoWidth);
    EXPECT_EQ(size.height, kVideoHeight);
    const test::Rgb colour = test::MeanColour(path);
    ASSERT_GE(colour.r, 0) << "snapshot unreadable";
    if (shot.reddish) {
      EXPECT_GT(colour.r, colour.b + 50) << colour.r << "," << colour.g << "," << colour.b;
    } else {
      EXPECT_GT(colour.b, colour.r + 50) << colour.r << "," << colour.g << "," << colour.b;
    }
  }
  // A paused player keeps its picture; an explicit size scales it.
  rear.Pause();
  ASSERT_TRUE(WaitUntil([&] { return rear.GetState() == kStatePaused; }, kWait));
  const fs::path small = dir_.path() / "small.png";
  ASSERT_TRUE(rear.TakeSnapshot(small.string(), 160, 90));
  EXPECT_EQ(test::ReadPngSize(small).width, 160u);
  EXPECT_EQ(test::ReadPngSize(small).height, 90u);
}

// A camera recording without its rear camera has the front stream only: the rear pane stays empty
// instead of showing the front camera a second time.
TEST_F(PlayerTest, RecordingWithoutRearStreamShowsNothingOnTheRearChannel) {
  const fs::path recording = dir_.path() / kName;
  const test::RunResult made = test::RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", test::SharedVideo().string(),
                                                 "-map", "0:v:0", "-map", "0:a", "-c", "copy", "-streamid", "0:1010",
                                                 "-streamid", "1:1012", "-f", "mpegts", recording.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  XTestWindow rear_window(kVideoWidth, kVideoHeight);
  VLCWrapper front(0), rear(1);
  front.SetXWindow(window_.Id());
  rear.SetXWindow(rear_window.Id());
  ASSERT_TRUE(front.Open(recording.string(), kName));
  ASSERT_TRUE(rear.Open(recording.string(), kName));
  front.Play();
  rear.Play();
  front.SetRate(0.5f);
  rear.SetRate(0.5f);

  const fs::path front_shot = dir_.path() / "front.png";
  ASSERT_TRUE(WaitUntil([&] { return front.TakeSnapshot(front_shot.string(), 0, 0); }, kWait));
  const test::Rgb colour = test::MeanColour(front_shot);
  EXPECT_GT(colour.r, colour.b + 50) << colour.r << "," << colour.g << "," << colour.b;

  ASSERT_TRUE(WaitUntil([&] { return rear.GetPosition() >= 0.5f; }, kWait)) << "the rear channel plays on";
  const fs::path rear_shot = dir_.path() / "rear.png";
  EXPECT_FALSE(rear.TakeSnapshot(rear_shot.string(), 0, 0));
  EXPECT_FALSE(fs::exists(rear_shot));
}

// The callback does what the playback control does on every time change: it reads its own player's
// position and the telemetry sample for it.
TEST_F(PlayerTest, EventsArriveUntilTheEndWithPositionsAndSamplesOfTheRecording) {
  const fs::path recording = Recording(kName);
  kit::GroundTruth truth;
  ASSERT_TRUE(kit::ReadGroundTruth(fs::path(recording).replace_extension(".truth").string(), &truth));
  ASSERT_FALSE(truth.samples.empty());

  struct Seen {
    float position;
    int index;
    bool found;
    GpsRecord gps;
    GSensorRecord gsensor;
  };
  std::mutex seen_mutex;
  std::vector<Seen> seen;
  FrontPlayer front(window_.Id(), [&](const libvlc_event_t& event) {
    if (event.type != libvlc_MediaPlayerTimeChanged) return;
    VLCWrapper& player = front.player;
    Seen s{};
    s.position = player.GetPosition();
    const int count = player.GetGpsCount();
    s.index = std::min(count - 1, static_cast<int>(s.position * count));
    s.found = player.GetGpsRecord(s.index, &s.gps) && player.GetGsensorRecord(s.index, &s.gsensor);
    std::lock_guard<std::mutex> lock(seen_mutex);
    seen.push_back(s);
  });
  VLCWrapper& player = front.player;
  EventLog& events = front.events;
  ASSERT_TRUE(player.Open(recording.string(), kName));
  EXPECT_EQ(player.GetGpsCount(), 0) << "the telemetry is read elsewhere, once for both players";
  player.SetTelemetry(std::make_shared<const TelemetryTrack>(LoadTelemetry(recording.string())));
  EXPECT_EQ(player.GetFileType(), FileType::Ts);
  EXPECT_EQ(player.GetGpsCount(), static_cast<int>(truth.samples.size()));
  EXPECT_EQ(player.GetGsensorCount(), player.GetGpsCount());
  EXPECT_NEAR(player.GetDuration(), 3000, 150);

  player.Play();
  ASSERT_TRUE(events.WaitFor(libvlc_MediaPlayerEndReached, 1, kWait));
  EXPECT_TRUE(WaitUntil([&] { return player.GetState() == kStateEnded; }, kWait));
  EXPECT_EQ(events.Count(libvlc_MediaPlayerMediaChanged), 1);
  EXPECT_EQ(events.Count(libvlc_MediaPlayerEndReached), 1);
  EXPECT_EQ(events.Count(libvlc_MediaPlayerESAdded), 0) << "only the three attached kinds reach the callback";

  std::lock_guard<std::mutex> lock(seen_mutex);
  ASSERT_GE(seen.size(), 4u) << "time changes of a three-second recording";
  float last = 0;
  for (const Seen& s : seen) {
    EXPECT_GE(s.position, last - 0.01f);
    EXPECT_LE(s.position, 1.0f);
    last = s.position;
    ASSERT_TRUE(s.found) << "sample " << s.index;
    const TelemetryPacket& want = truth.samples[s.index];
    EXPECT_EQ(s.gps.latitude, want.gps.latitude) << "sample " << s.index;
    EXPECT_EQ(s.gps.speed_knots, want.gps.speed_knots) << "sample " << s.index;
    EXPECT_EQ(s.gsensor.a2, want.gsensor.a2) << "sample " << s.index;
  }
  EXPECT_GT(last, 0.7f);
}

// The media library sends events while holding the player's locks; a callback that runs there and
// calls back into its own player would hang a stop issued at the same time.
TEST_F(PlayerTest, StopReturnsWhileTheCallbackIsUsingThePlayer) {
  const fs::path recording = Recording(kName);
  std::atomic<bool> in_callback{false};
  std::atomic<bool> callback_done{false};
  FrontPlayer front(window_.Id(), [&](const libvlc_event_t& event) {
    if (event.type != libvlc_MediaPlayerTimeChanged || in_callback.exchange(true)) return;
    std::this_thread::sleep_for(300ms);  // the stop below starts meanwhile
    front.player.GetPosition();
    front.player.GetState();
    callback_done = true;
  });
  ASSERT_TRUE(front.player.Open(recording.string(), kName));
  front.player.Play();
  ASSERT_TRUE(WaitUntil([&] { return in_callback.load(); }, kWait));

  auto stopped = std::async(std::launch::async, [&] { front.player.Stop(); });
  if (stopped.wait_for(kWait) != std::future_status::ready) {
    std::fprintf(stderr, "Stop hangs while the callback uses the player\n");
    std::_Exit(1);  // the hung thread cannot be joined
  }
  EXPECT_TRUE(callback_done) << "Stop returns after the callback in progress";
  EXPECT_EQ(front.player.GetState(), kStateStopped);
}

TEST_F(PlayerTest, Mp4NameIsRefusedAndThePreviousRecordingStays) {
  const fs::path recording = Recording(kName);
  FrontPlayer front(window_.Id());
  VLCWrapper& player = front.player;
  ASSERT_TRUE(player.Open(recording.string(), kName));
  player.SetTelemetry(std::make_shared<const TelemetryTrack>(LoadTelemetry(recording.string())));
  ASSERT_GT(player.GetGpsCount(), 0);
  ASSERT_TRUE(front.events.WaitFor(libvlc_MediaPlayerMediaChanged, 1, kWait));

  for (const char* name : {"Rec_24_01_01_12_00_00.mp4", "Rec_24_01_01_12_00_00.MP4", "Rec_24_01_01_12_00_00.Mp4"}) {
    SCOPED_TRACE(name);
    // A real recording under an MP4 name: the name alone decides.
    const fs::path path = dir_.path() / name;
    fs::copy_file(recording, path);
    EXPECT_FALSE(player.Open(path.string(), name));
    EXPECT_EQ(player.GetFileType(), FileType::Mp4);
    EXPECT_EQ(player.GetGpsCount(), 0);
    EXPECT_EQ(player.GetGsensorCount(), 0);
  }
  EXPECT_TRUE(PlaysToTheFirstTimeChange(player, front.events)) << "the transport stream opened before still plays";
  // Events arrive in order: a media change from the refused opens would have come before the time change.
  EXPECT_EQ(front.events.Count(libvlc_MediaPlayerMediaChanged), 1) << "the media was set once";
}

TEST_F(PlayerTest, RecordingWithoutTelemetryOpensWithNoSamplesAndPlays) {
  const fs::path recording = Recording(kName, {"--no-telemetry"});
  FrontPlayer front(window_.Id());
  VLCWrapper& player = front.player;
  ASSERT_TRUE(player.Open(recording.string(), kName));
  player.SetTelemetry(std::make_shared<const TelemetryTrack>(LoadTelemetry(recording.string())));
  EXPECT_EQ(player.GetGpsCount(), 0);
  EXPECT_EQ(player.GetGsensorCount(), 0);
  GpsRecord gps;
  EXPECT_FALSE(player.GetGpsRecord(0, &gps));
  EXPECT_NEAR(player.GetDuration(), 3000, 150) << "the length is known without telemetry";
  EXPECT_TRUE(PlaysToTheFirstTimeChange(player, front.events));
}

// Each bad input is followed by a good recording, which must play.
TEST_F(PlayerTest, BadInputLeavesThePlayerReadyForTheNextRecording) {
  const fs::path good = Recording(kName);
  FrontPlayer front(window_.Id());
  VLCWrapper& player = front.player;
  auto plays_good_recording = [&] {
    return player.Open(good.string(), kName) && PlaysToTheFirstTimeChange(player, front.events);
  };

  {
    SCOPED_TRACE("missing file");
    EXPECT_FALSE(player.Open((dir_.path() / "Rec_24_01_01_13_00_00.ts").string(), "Rec_24_01_01_13_00_00.ts"));
    EXPECT_FALSE(player.Open("", ""));
    EXPECT_TRUE(plays_good_recording());
  }
  {
    SCOPED_TRACE("not a transport stream");
    const fs::path junk = dir_.Write("Rec_24_01_01_14_00_00.ts", std::string(100000, 'x') + "not video at all");
    ASSERT_TRUE(player.Open(junk.string(), junk.filename().string())) << "the media library decides what plays";
    EXPECT_EQ(player.GetGpsCount(), 0);
    player.Play();
    EXPECT_TRUE(WaitUntil([&] { return player.GetState() == kStateEnded || player.GetState() == kStateError; }, kWait))
        << "state " << player.GetState();
    EXPECT_TRUE(plays_good_recording());
  }
  {
    SCOPED_TRACE("file removed while it plays");
    const fs::path doomed = dir_.path() / "Rec_24_01_01_15_00_00.ts";
    fs::copy_file(good, doomed);
    ASSERT_TRUE(player.Open(doomed.string(), doomed.filename().string()));
    ASSERT_TRUE(PlaysToTheFirstTimeChange(player, front.events));
    fs::remove(doomed);
    EXPECT_TRUE(WaitUntil([&] { return player.GetState() == kStateEnded || player.GetState() == kStateError; }, kWait))
        << "state " << player.GetState();
    EXPECT_FALSE(player.Open(doomed.string(), doomed.filename().string())) << "gone now";
    EXPECT_TRUE(plays_good_recording());
  }
}

TEST(PlayerWithoutLibrary, EveryOperationFailsQuietly) {
  VLCWrapper player(2);  // no such channel: no player is made
  EXPECT_FALSE(player.HasPlayer());
  EXPECT_EQ(player.GetState(), kStateError);
  EXPECT_FALSE(player.Open("/nonexistent/Rec_24_01_01_12_00_00.ts", kName));
  player.Play();
  player.Pause();
  player.Stop();
  EXPECT_EQ(player.GetState(), kStateError);
  EXPECT_FALSE(player.TakeSnapshot("/tmp/never.png", 0, 0));
  EXPECT_EQ(player.GetGpsCount(), 0);
  EXPECT_EQ(player.GetFileType(), FileType::Other);
}

}  // namespace
}  // namespace tarvix
