// The viewer's rules with fake players: opening, stepping through a list, the two channels kept in step, what the
// players' events and the background telemetry read change, and what an open that fails leaves behind.
#include "playback/viewer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <set>
#include <thread>

#include "library/card_tree.h"
#include "playback/fake_player.h"

namespace tarvix {
namespace {

using test::FakePlayer;
using namespace std::chrono_literals;

// A telemetry read the test controls: each path answers with its own track, a path can be held until released,
// and a held read ends when it is cancelled.
class TelemetryStandIn {
 public:
  std::map<std::string, TelemetryTrack> tracks;

  void Hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(path);
  }
  void Release(const std::string& path) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_.erase(path);
    }
    changed_.notify_all();
  }
  bool WaitUntilReading(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return reading_ == path; });
  }
  int Cancelled() const { return cancelled_; }

  TelemetryLoader::ReadFunction Function() {
    return [this](const std::string& path, const std::atomic<bool>& cancel) {
      std::unique_lock<std::mutex> lock(mutex_);
      reading_ = path;
      changed_.notify_all();
      // Cancelling raises the flag without waking anyone: look at it often, as a reader does between blocks.
      while (held_.count(path) > 0 && !cancel.load()) changed_.wait_for(lock, 1ms);
      reading_.clear();
      if (cancel.load()) {
        ++cancelled_;
        return TelemetryTrack{};
      }
      const auto found = tracks.find(path);
      return found == tracks.end() ? TelemetryTrack{TelemetryReadResult::kRead, 0, {}, {}} : found->second;
    };
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> held_;
  std::string reading_;
  std::atomic<int> cancelled_{0};
};

// A track of `count` samples whose G-sensor A0 and GPS speed carry the sample's number.
TelemetryTrack NumberedTrack(int count, int duration_ms = 60000) {
  TelemetryTrack track{TelemetryReadResult::kRead, duration_ms, {}, {}};
  for (int i = 0; i < count; ++i) {
    GpsRecord gps{};
    gps.latitude = 3700 + i;
    gps.longitude = 12700 + i;
    gps.speed_knots = i;
    gps.latitude_hemisphere = 'N';
    gps.longitude_hemisphere = 'E';
    GSensorRecord gsensor{};
    gsensor.a0 = i * 0.0039 + 0.001;
    track.gps.push_back(gps);
    track.gsensor.push_back(gsensor);
  }
  return track;
}

class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    auto front = std::make_unique<FakePlayer>();
    auto rear = std::make_unique<FakePlayer>();
    front_ = front.get();
    rear_ = rear.get();
    viewer_ = std::make_unique<Viewer>(std::move(front), std::move(rear), telemetry_.Function());
    viewer_->SetChangeNotification([this] { ++notifications_; });
    viewer_->Recordings().SetCardRoot(card_.root());
  }

  // An Event folder of `count` recordings; returns their paths in list order.
  std::vector<std::string> AddEvents(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(card_.Add("Event/Event_15_05_21_13_0" + std::to_string(i) + "_00.ts"));
    return paths;
  }

  // Waits until the background read has been handed over.
  ViewerState SyncUntilLoaded() {
    for (int i = 0; i < 5000; ++i) {
      const ViewerState state = viewer_->Sync();
      if (state.telemetry_status == TelemetryStatus::kLoaded) return state;
      std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "the telemetry never arrived";
    return viewer_->Sync();
  }

  test::CardTree card_;
  TelemetryStandIn telemetry_;
  FakePlayer* front_ = nullptr;
  FakePlayer* rear_ = nullptr;
  std::unique_ptr<Viewer> viewer_;
  std::atomic<int> notifications_{0};
};

TEST_F(ViewerTest, OpeningStartsBothChannelsAtOnceAndTheSampleFollowsWhenTheTelemetryIsRead) {
  const auto paths = AddEvents(1);
  telemetry_.tracks[paths[0]] = NumberedTrack(100);
  telemetry_.Hold(paths[0]);
  viewer_->ShowEvent();

  // Playing, while the telemetry is still being read: no sample of anything on screen.
  ViewerState state = viewer_->Sync();
  EXPECT_EQ(front_->GetState(), kStatePlaying);
  EXPECT_EQ(rear_->GetState(), kStatePlaying);
  EXPECT_EQ(front_->opened_path, paths[0]);
  EXPECT_EQ(rear_->opened_path, paths[0]);
  EXPECT_TRUE(state.panes_shown);
  EXPECT_EQ(state.current_name, "Event_15_05_21_13_00_00.ts");
  EXPECT_EQ(state.telemetry_status, TelemetryStatus::kLoading);
  EXPECT_FALSE(state.has_fix);
  EXPECT_EQ(state.gsensor_shown, GSensorShown::kReset);
  EXPECT_EQ(state.duration_ms, 60000) << "the player's own length until the telemetry tells";

  // Playback went on meanwhile: the sample shown is the one for where it stands now.
  front_->PlayTo(0.5f);
  telemetry_.Release(paths[0]);
  state = SyncUntilLoaded();
  ASSERT_EQ(state.telemetry->gsensor.size(), 100u);
  EXPECT_EQ(state.gsensor_shown, GSensorShown::kSample);
  EXPECT_EQ(state.gsensor.index, 50);
  EXPECT_EQ(state.marker_index, 50);
  EXPECT_TRUE(state.has_fix);
  EXPECT_DOUBLE_EQ(state.fix.speed_knots, 50);
  EXPECT_EQ(front_->telemetry, state.telemetry) << "both players share the one read";
  EXPECT_EQ(rear_->telemetry, state.telemetry);

  front_->PlayTo(0.25f);
  state = viewer_->Sync();
  EXPECT_EQ(state.gsensor.index, 25);
  EXPECT_FLOAT_EQ(state.position, 0.25f);
}

TEST_F(ViewerTest, AReadThatFinishesAfterNextIsDroppedAndStopCancelsARead) {
  const auto paths = AddEvents(2);
  telemetry_.tracks[paths[0]] = NumberedTrack(10);
  telemetry_.tracks[paths[1]] = NumberedTrack(20);
  telemetry_.Hold(paths[0]);
  viewer_->ShowEvent();
  ASSERT_TRUE(telemetry_.WaitUntilReading(paths[0]));

  viewer_->PlayNext();
  ViewerState state = SyncUntilLoaded();
  EXPECT_EQ(state.current_name, "Event_15_05_21_13_01_00.ts");
  EXPECT_EQ(state.telemetry->gsensor.size(), 20u);
  telemetry_.Release(paths[0]);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(viewer_->Sync().telemetry->gsensor.size(), 20u) << "the first recording's samples came too late";
  EXPECT_EQ(telemetry_.Cancelled(), 1);

  telemetry_.Hold(paths[1]);
  viewer_->PlayPause();  // pause
  viewer_->Stop();
  viewer_->PlayPause();  // a stopped recording starts again: read again
  ASSERT_TRUE(telemetry_.WaitUntilReading(paths[1]));
  viewer_->Stop();
  for (int i = 0; i < 5000 && telemetry_.Cancelled() < 2; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(telemetry_.Cancelled(), 2) << "Stop cancels the read in progress";
  EXPECT_NE(viewer_->Sync().telemetry_status, TelemetryStatus::kLoading);
}

TEST_F(ViewerTest, ARecordingWithoutTelemetryClearsThePreviousSamples) {
  const auto paths = AddEvents(2);
  telemetry_.tracks[paths[0]] = NumberedTrack(10);
  viewer_->ShowEvent();
  front_->PlayTo(0.5f);
  ASSERT_EQ(SyncUntilLoaded().gsensor_shown, GSensorShown::kSample);

  viewer_->PlayNext();  // its telemetry holds nothing
  const ViewerState state = SyncUntilLoaded();
  EXPECT_TRUE(state.telemetry->gsensor.empty());
  EXPECT_EQ(state.gsensor_shown, GSensorShown::kReset);
  EXPECT_TRUE(state.has_fix);
  EXPECT_DOUBLE_EQ(state.fix.latitude_nmea, kStartLatitudeNmea) << "the start position of the map";
}

TEST_F(ViewerTest, NextAndPreviousWrapAroundAndTheEndOfTheLastOpensTheFirst) {
  const auto paths = AddEvents(3);
  viewer_->ShowEvent();
  auto current = [&] { return viewer_->Sync().current_path; };
  EXPECT_EQ(current(), paths[0]);
  viewer_->PlayPrevious();
  EXPECT_EQ(current(), paths[2]);
  viewer_->PlayNext();
  EXPECT_EQ(current(), paths[0]);
  viewer_->PlayNext();
  viewer_->PlayNext();
  front_->PlayTo(0.9f);
  front_->ReachEnd();
  EXPECT_EQ(current(), paths[0]) << "the end of the last recording starts the first";
  EXPECT_EQ(front_->GetState(), kStatePlaying);
}

TEST_F(ViewerTest, AnEndReportedBeforeAnotherOpenIsForgotten) {
  const auto paths = AddEvents(3);
  viewer_->ShowEvent();
  front_->PlayTo(0.5f);
  front_->ReachEnd();     // reported, not yet acted on
  viewer_->PlayNext();    // the user was quicker
  EXPECT_EQ(viewer_->Sync().current_path, paths[1]) << "one step, not two";
  EXPECT_EQ(viewer_->Sync().current_path, paths[1]);
}

TEST_F(ViewerTest, TheRearChannelFollowsTheFrontOneAndNeverTheOtherWayRound) {
  AddEvents(1);
  viewer_->ShowEvent();
  struct Case {
    int front, rear;
    PlayerEvent from_front_or_rear;  // kTimeChanged of the front player, or kEndReached standing for the rear's
    int rear_after;
    int front_after;
  };
  const Case cases[] = {
      {kStatePlaying, kStatePaused, PlayerEvent::kTimeChanged, kStatePlaying, kStatePlaying},
      {kStatePlaying, kStateBuffering, PlayerEvent::kTimeChanged, kStatePlaying, kStatePlaying},  // Pause toggles it on
      {kStatePlaying, kStateEnded, PlayerEvent::kTimeChanged, kStateEnded, kStatePlaying},
      {kStatePaused, kStatePlaying, PlayerEvent::kEndReached, kStatePaused, kStatePaused},
      {kStatePaused, kStatePaused, PlayerEvent::kEndReached, kStatePaused, kStatePaused},
      {kStateStopped, kStatePlaying, PlayerEvent::kEndReached, kStatePaused, kStateStopped},
  };
  for (const Case& c : cases) {
    front_->SetState(c.front);
    rear_->SetState(c.rear);
    if (c.from_front_or_rear == PlayerEvent::kTimeChanged) {
      front_->SendTimeChanged();
    } else {
      rear_->SendTimeChanged();
    }
    EXPECT_EQ(rear_->GetState(), c.rear_after) << "front " << c.front << " rear " << c.rear;
    EXPECT_EQ(front_->GetState(), c.front_after) << "front " << c.front << " rear " << c.rear;
  }
}

TEST_F(ViewerTest, RatesReachOnlyPlayersThatPlayOrArePausedAndVolumeFollowsMuting) {
  AddEvents(1);
  viewer_->SetRate(2.0f);  // nothing open
  EXPECT_EQ(front_->Count("SetRate") + rear_->Count("SetRate"), 0);
  viewer_->ShowEvent();
  rear_->SetState(kStateStopped);
  viewer_->SetRate(1.5f);
  EXPECT_FLOAT_EQ(front_->rate, 1.5f);
  EXPECT_EQ(rear_->Count("SetRate"), 0);

  EXPECT_EQ(viewer_->Sync().volume, 100) << "no sound output yet: full volume";
  viewer_->Mute();
  EXPECT_EQ(front_->volume, 0);
  viewer_->SetVolume(40);
  ViewerState state = viewer_->Sync();
  EXPECT_FALSE(state.muted);
  EXPECT_EQ(front_->volume, 40);
  EXPECT_EQ(state.saved_volume, 40);
  viewer_->Mute();
  viewer_->EndMute();
  EXPECT_EQ(front_->volume, 40);
  EXPECT_EQ(viewer_->Sync().volume, 40);
  EXPECT_EQ(rear_->volume, -1) << "the rear channel has no sound";
}

TEST_F(ViewerTest, AnOpenThatFailsStopsBothAndARearThatFailsLeavesItsPaneEmpty) {
  const auto paths = AddEvents(2);
  viewer_->ShowEvent();
  viewer_->SelectRow("Event_15_05_21_13_00_00.ts");

  rear_->unopenable.insert(paths[1]);
  viewer_->PlayNext();
  EXPECT_EQ(front_->GetState(), kStatePlaying);
  EXPECT_EQ(rear_->GetState(), kStateStopped) << "the rear player must not go on with the previous recording";
  EXPECT_EQ(rear_->calls.back(), "Stop");

  front_->unopenable.insert(paths[0]);
  viewer_->PlayNext();
  const ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.current_name, "Event_15_05_21_13_00_00.ts") << "the name stays for export";
  EXPECT_FALSE(state.panes_shown);
  EXPECT_TRUE(state.selected_name.empty());
  EXPECT_EQ(front_->GetState(), kStateStopped);
  EXPECT_EQ(rear_->GetState(), kStateStopped);
}

TEST_F(ViewerTest, ACardOfUnplayableRecordingsStopsAfterOneTurnButOneBadRecordingIsSkipped) {
  const auto paths = AddEvents(3);
  viewer_->ShowEvent();
  // Each recording ends at once, without time passing.
  for (int i = 0; i < 2; ++i) {
    front_->ReachEnd();
    EXPECT_EQ(viewer_->Sync().current_path, paths[i + 1]);
  }
  front_->ReachEnd();
  ViewerState state = viewer_->Sync();
  EXPECT_FALSE(state.panes_shown) << "a whole turn played nothing: stopped";
  EXPECT_EQ(front_->GetState(), kStateStopped);

  // One good recording among bad ones keeps the list going round.
  viewer_->ShowEvent();
  for (int turn = 0; turn < 3; ++turn) {
    front_->PlayTo(0.5f);  // this one plays
    front_->ReachEnd();
    viewer_->Sync();
    front_->ReachEnd();  // the next two do not
    viewer_->Sync();
    front_->ReachEnd();
    EXPECT_EQ(viewer_->Sync().current_path, paths[0]);
    EXPECT_EQ(front_->GetState(), kStatePlaying);
  }
}

TEST_F(ViewerTest, SeeksAndFrameStepsMoveBothChannelsTogether) {
  AddEvents(1);
  telemetry_.tracks[card_.root() + "/Event/Event_15_05_21_13_00_00.ts"] = NumberedTrack(100);
  viewer_->ShowEvent();
  SyncUntilLoaded();

  viewer_->Seek(0.5f);
  EXPECT_FLOAT_EQ(front_->GetPosition(), 0.5f);
  EXPECT_FLOAT_EQ(rear_->GetPosition(), 0.5f);
  viewer_->SeekBy(-5000);
  EXPECT_EQ(front_->GetTime(), 25000);
  EXPECT_EQ(rear_->GetTime(), 25000);
  viewer_->SeekBy(-60000);
  EXPECT_EQ(front_->GetTime(), 0) << "never before the start";

  viewer_->SeekToSample(30);
  front_->SendTimeChanged();
  EXPECT_EQ(viewer_->Sync().gsensor.index, 30);

  viewer_->StepFrame(+1);
  EXPECT_EQ(front_->GetState(), kStatePaused);
  EXPECT_EQ(rear_->GetState(), kStatePaused);
  EXPECT_EQ(front_->Count("NextFrame"), 1);
  EXPECT_EQ(rear_->Count("NextFrame"), 1);
  const std::int64_t before = front_->GetTime();
  viewer_->StepFrame(-1);
  EXPECT_EQ(front_->GetTime(), before - 40);
  EXPECT_EQ(rear_->GetTime(), before - 40);
}

}  // namespace
}  // namespace tarvix
