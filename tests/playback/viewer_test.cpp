// The viewer's rules with fake players: opening, stepping through a list, the two channels kept in step, what the
// players' events and the background telemetry read change, and what an open that fails leaves behind.
#include "playback/viewer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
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
  // What a read of a path reports as read so far, before it is held: the part read and its share of the file.
  std::map<std::string, std::pair<TelemetryTrack, double>> parts_read;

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
    return [this](const std::string& path, const std::atomic<bool>& cancel, const TelemetryProgress& progress) {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto part = parts_read.find(path);
      if (part != parts_read.end() && progress) progress(part->second.first, part->second.second);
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
  // The fake players show no pictures unless a test says so: by default a read does not wait for them.
  ViewerTest() { MakeViewer(0ms); }

  void MakeViewer(std::chrono::milliseconds picture_wait) {
    viewer_.reset();
    auto front = std::make_unique<FakePlayer>();
    auto rear = std::make_unique<FakePlayer>();
    front_ = front.get();
    rear_ = rear.get();
    viewer_ = std::make_unique<Viewer>(std::move(front), std::move(rear), telemetry_.Function(), picture_wait);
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

// A long read from a slow card: what has been read shows at once, each sample at its place in the whole recording
// (the part read is that share of it); places beyond it keep what was shown, until the whole has been read.
TEST_F(ViewerTest, WhileTheTelemetryIsReadThePartReadIsShownAtItsPlaceInTheRecording) {
  const auto paths = AddEvents(1);
  telemetry_.tracks[paths[0]] = NumberedTrack(100);
  telemetry_.parts_read[paths[0]] = {NumberedTrack(40), 0.4};
  telemetry_.Hold(paths[0]);
  viewer_->ShowEvent();
  ViewerState state;
  for (int i = 0; i < 5000 && state.telemetry_share_read == 0; ++i, std::this_thread::sleep_for(1ms))
    state = viewer_->Sync();
  ASSERT_DOUBLE_EQ(state.telemetry_share_read, 0.4);
  EXPECT_EQ(state.telemetry_status, TelemetryStatus::kLoading);
  EXPECT_EQ(state.telemetry->gsensor.size(), 40u);
  EXPECT_EQ(state.gsensor.index, 0) << "the start's sample at once";
  EXPECT_TRUE(state.has_fix);

  front_->PlayTo(0.2f);
  state = viewer_->Sync();
  EXPECT_EQ(state.gsensor.index, 20) << "the sample the whole recording has at 0.2";
  EXPECT_DOUBLE_EQ(state.fix.speed_knots, 20);
  front_->PlayTo(0.6f);
  state = viewer_->Sync();
  EXPECT_EQ(state.gsensor.index, 20) << "beyond the part read: nothing new";
  EXPECT_FLOAT_EQ(state.position, 0.6f);

  telemetry_.Release(paths[0]);
  state = SyncUntilLoaded();
  EXPECT_EQ(state.telemetry->gsensor.size(), 100u);
  EXPECT_EQ(state.gsensor.index, 60);
}

TEST_F(ViewerTest, TheTelemetryIsReadOnceThePlayersOpenedShowTheirFirstPictures) {
  MakeViewer(60s);  // only the pictures start a read here
  const auto paths = AddEvents(2);
  telemetry_.tracks[paths[0]] = NumberedTrack(10);
  telemetry_.tracks[paths[1]] = NumberedTrack(20);
  rear_->unopenable.insert(paths[1]);
  viewer_->ShowEvent();

  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(viewer_->Sync().telemetry_status, TelemetryStatus::kLoading) << "read before any picture";
  front_->ShowPicture();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(viewer_->Sync().telemetry_status, TelemetryStatus::kLoading) << "read before the rear picture";
  rear_->ShowPicture();
  EXPECT_EQ(SyncUntilLoaded().telemetry->gsensor.size(), 10u);

  // Without its rear camera, a recording's read waits for the front picture alone.
  viewer_->PlayNext();
  rear_->ShowPicture();  // the rear player was not opened: not its picture
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(viewer_->Sync().telemetry_status, TelemetryStatus::kLoading);
  front_->ShowPicture();
  EXPECT_EQ(SyncUntilLoaded().telemetry->gsensor.size(), 20u);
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
  EXPECT_FALSE(state.has_fix) << "no position: the map's start position is not the vehicle's";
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
      // Frame steps and seeks while paused change the front player's time; a paused rear player stays paused.
      {kStatePaused, kStatePaused, PlayerEvent::kTimeChanged, kStatePaused, kStatePaused},
      {kStateBuffering, kStatePaused, PlayerEvent::kTimeChanged, kStatePaused, kStateBuffering},
      {kStateBuffering, kStatePaused, PlayerEvent::kEndReached, kStatePaused, kStateBuffering},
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
  ViewerState state = viewer_->State();
  EXPECT_EQ(state.current_name, "Event_15_05_21_13_00_00.ts") << "the name stays for export";
  EXPECT_FALSE(state.panes_shown);
  EXPECT_TRUE(state.selected_name.empty());
  EXPECT_EQ(front_->GetState(), kStateStopped);
  EXPECT_EQ(rear_->GetState(), kStateStopped);
  // Then it is stepped over like a recording that cannot be played.
  state = viewer_->Sync();
  EXPECT_EQ(state.current_path, paths[1]);
  EXPECT_EQ(state.skipped.count, 1);
  EXPECT_EQ(state.skipped.last_name, "Event_15_05_21_13_00_00.ts");
}

// A recording the media library cannot open sends an error and never an end (an empty file, the most common damage
// on a card): it is stepped over in the direction it was reached from, with a note that lasts while the next one
// plays. The advance used to stop there for good.
TEST_F(ViewerTest, RecordingsThatFailAreSteppedOverInTheDirectionTheyWereReachedWithANote) {
  const auto paths = AddEvents(4);
  std::ofstream(paths[0]) << "good";
  std::ofstream(paths[2]) << "damaged";
  std::ofstream(paths[3]) << "good";
  const std::string name1 = "Event_15_05_21_13_01_00.ts";
  viewer_->ShowEvent();
  front_->PlayTo(0.5f);
  front_->ReachEnd();
  EXPECT_EQ(viewer_->Sync().current_path, paths[1]);

  front_->Fail();  // paths[1]: zero bytes
  ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.current_path, paths[2]);
  EXPECT_EQ(state.skipped.count, 1);
  EXPECT_EQ(state.skipped.last_name, name1);
  EXPECT_EQ(state.skipped.last_reason, UnplayableReason::kEmpty);
  front_->PlayTo(0.1f);
  front_->Fail();  // paths[2] fails after a moment: it did not play through either
  state = viewer_->Sync();
  EXPECT_EQ(state.current_path, paths[3]);
  EXPECT_EQ(state.skipped.count, 2);
  EXPECT_EQ(state.skipped.last_reason, UnplayableReason::kDamaged);
  EXPECT_EQ(front_->GetState(), kStatePlaying);
  front_->PlayTo(0.5f);
  EXPECT_EQ(viewer_->Sync().skipped.count, 2) << "the note stays while the next one plays";
  front_->ReachEnd();
  state = viewer_->Sync();
  EXPECT_EQ(state.current_path, paths[0]);
  EXPECT_EQ(state.skipped.count, 0) << "and goes when it ended";

  // Previous steps back over a recording that fails; Next forward.
  viewer_->PlayNext();
  viewer_->PlayNext();  // paths[2]
  viewer_->PlayPrevious();
  EXPECT_EQ(viewer_->Sync().current_path, paths[1]);
  front_->Fail();
  state = viewer_->Sync();
  EXPECT_EQ(state.current_path, paths[0]);
  EXPECT_EQ(state.skipped.count, 1);
  viewer_->PlayNext();
  front_->Fail();
  EXPECT_EQ(viewer_->Sync().current_path, paths[2]);

  // A list of nothing but recordings that fail stops after one turn, and says so.
  viewer_->ShowEvent();
  for (int i = 0; i < 3; ++i) {
    front_->Fail();
    state = viewer_->Sync();
    EXPECT_FALSE(state.skipped.gave_up);
  }
  front_->Fail();
  state = viewer_->Sync();
  EXPECT_TRUE(state.skipped.gave_up);
  EXPECT_EQ(state.skipped.count, 4);
  EXPECT_FALSE(state.panes_shown);
  EXPECT_EQ(front_->GetState(), kStateStopped);
  viewer_->ShowEvent();
  EXPECT_EQ(viewer_->Sync().skipped.count, 0) << "a new list starts without the note";
  viewer_->ShowParking();  // an empty list opens nothing, and nothing is stepped over
  viewer_->Sync();
  EXPECT_EQ(viewer_->Sync().skipped.count, 0);
}

// A recording opened on its own (from the command line) lists nothing and steps through its folder: a bad one there
// is stepped over too, not taken for a whole turn of nothing playable.
TEST_F(ViewerTest, ARecordingOpenedOnItsOwnStepsOverTheBadOnesOfItsFolder) {
  const auto paths = AddEvents(3);
  viewer_->Recordings().SetFolder(card_.root() + "/Event");
  viewer_->OpenRecording(paths[0], "Event_15_05_21_13_00_00.ts");
  front_->PlayTo(0.5f);
  front_->ReachEnd();
  EXPECT_EQ(viewer_->Sync().current_path, paths[1]);
  front_->Fail();
  const ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.current_path, paths[2]);
  EXPECT_FALSE(state.skipped.gave_up);
  EXPECT_EQ(front_->GetState(), kStatePlaying);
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

TEST_F(ViewerTest, SeeksMoveBothChannelsTogether) {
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
  viewer_->SeekBy(+90000);
  EXPECT_EQ(rear_->GetTime(), 59999) << "never beyond the end";
  viewer_->SeekToStart();
  EXPECT_EQ(front_->GetTime(), 0);
  EXPECT_EQ(rear_->GetTime(), 0);

  viewer_->SeekToSample(30);
  front_->SendTimeChanged();
  EXPECT_EQ(viewer_->Sync().gsensor.index, 30);
  EXPECT_FALSE(viewer_->Sync().placed) << "seeks while playing leave the players' own place in charge";
}

// The library shows a key frame after a seek, and a paused player sought to does not say where it is: frame steps
// and seeks while paused keep a place of their own, reached again by the same seek and as many steps.
class FrameStepTest : public ViewerTest {
 protected:
  void SetUp() override {
    AddEvents(1);
    telemetry_.tracks[card_.root() + "/Event/Event_15_05_21_13_00_00.ts"] = NumberedTrack(600);
    viewer_->ShowEvent();
    SyncUntilLoaded();
    for (FakePlayer* player : {front_, rear_}) {
      player->key_frame_ms = 1000;
      player->no_time_after_paused_seek = true;
    }
    front_->PlayTo(27300.0f / 60000);
    rear_->PlayTo(27220.0f / 60000);  // the rear player lags two pictures behind
  }

  // Both players show the picture at `time_ms`, and the display the place `place_ms`.
  void ExpectPicture(std::int64_t time_ms, std::int64_t place_ms) {
    EXPECT_EQ(front_->GetState(), kStatePaused);
    EXPECT_EQ(rear_->GetState(), kStatePaused);
    EXPECT_EQ(front_->time_ms(), time_ms);
    EXPECT_EQ(rear_->time_ms(), time_ms);
    const ViewerState state = viewer_->Sync();
    EXPECT_TRUE(state.placed);
    EXPECT_NEAR(state.position * 60000.0, place_ms, 1.0);
    EXPECT_NEAR(state.gsensor.index, place_ms / 100.0, 1.0) << "the samples follow the place";
  }
};

TEST_F(FrameStepTest, StepsForwardAndBackKeepBothChannelsOnOnePicture) {
  struct Step {
    int direction;
    std::int64_t picture_ms;  // where both players are
    std::int64_t place_ms;    // what the display shows
  };
  const Step steps[] = {
      {+1, 27040, 27340},  // both to the key frame of the front's place, then one picture on
      {+1, 27080, 27380}, {+1, 27120, 27420},
      {-1, 27080, 27380},  // the seek again, and one step less
      {-1, 27040, 27340}, {-1, 27000, 27300},
      {-1, 26000, 26300},  // before the first picture: about a second back
      {+1, 26040, 26340},
  };
  for (const Step& step : steps) {
    viewer_->StepFrame(step.direction);
    SCOPED_TRACE(step.picture_ms);
    ExpectPicture(step.picture_ms, step.place_ms);
  }
  // The front player's time changes while it steps: the rear one stays paused and the display keeps the place.
  front_->SendTimeChanged();
  ExpectPicture(26040, 26340);

  viewer_->PlayPause();
  EXPECT_EQ(front_->GetState(), kStatePlaying);
  EXPECT_EQ(rear_->GetState(), kStatePlaying);
  EXPECT_FALSE(viewer_->Sync().placed);
}

TEST_F(FrameStepTest, StepsBackFromTheFirstPictureAndSeeksWhilePausedGoFromThePlace) {
  viewer_->StepFrame(-1);
  ExpectPicture(27000, 27300);
  viewer_->StepFrame(-1);
  ExpectPicture(26000, 26300);
  // A paused player reports no time after a seek: five seconds on from the place, twice.
  viewer_->SeekBy(5000);
  ExpectPicture(31000, 31300);
  viewer_->SeekBy(5000);
  ExpectPicture(36000, 36300);
  viewer_->StepFrame(+1);
  ExpectPicture(36040, 36340);
  viewer_->SeekToStart();
  ExpectPicture(0, 0);
  viewer_->StepFrame(-1);
  ExpectPicture(0, 0);  // nothing before the start
}

// Past the last key frame a paused player would show nothing new beside the end's time.
TEST_F(FrameStepTest, SeeksForwardWhilePausedStopTwoSecondsBeforeTheEndAndNeverTurnBack) {
  viewer_->StepFrame(-1);
  ExpectPicture(27000, 27300);
  viewer_->SeekBy(+90000);
  ExpectPicture(58000, 58000);
  viewer_->StepFrame(+1);
  ExpectPicture(58040, 58040);
  viewer_->SeekBy(+5000);
  ExpectPicture(58040, 58040);
  viewer_->SeekBy(-5000);
  ExpectPicture(53000, 53040);
}

TEST_F(ViewerTest, RatesStepThroughTheFourAndStopAtTheEnds) {
  AddEvents(1);
  viewer_->ShowEvent();
  const float faster[] = {1.5f, 2.0f, 2.0f};
  for (const float rate : faster) {
    viewer_->ChangeRate(+1);
    EXPECT_FLOAT_EQ(front_->rate, rate);
    EXPECT_FLOAT_EQ(rear_->rate, rate);
  }
  const float slower[] = {1.5f, 1.0f, 0.5f, 0.5f};
  for (const float rate : slower) {
    viewer_->ChangeRate(-1);
    EXPECT_FLOAT_EQ(viewer_->Sync().rate, rate);
  }
}

TEST_F(ViewerTest, MirroringTheRearCameraOpensItAgainAtTheFrontsPlace) {
  AddEvents(1);
  viewer_->ShowEvent();
  const std::string path = card_.root() + "/Event/Event_15_05_21_13_00_00.ts";
  viewer_->SetRate(1.5f);
  front_->PlayTo(0.25f);

  // Playing: the rear player starts again where the front one is, at the same rate.
  viewer_->SetRearMirrored(true);
  EXPECT_TRUE(rear_->mirrored);
  EXPECT_EQ(rear_->opened_path, path);
  EXPECT_EQ(rear_->GetState(), kStatePlaying);
  EXPECT_EQ(rear_->GetTime(), 15000);
  EXPECT_FLOAT_EQ(rear_->rate, 1.5f);
  EXPECT_TRUE(viewer_->Sync().rear_mirrored);

  // Paused: both go to one place; the rear player, running once opened, stops there when it first reports.
  viewer_->PlayPause();
  front_->SetTime(15480);
  for (FakePlayer* player : {front_, rear_}) player->key_frame_ms = 1000;
  viewer_->SetRearMirrored(false);
  EXPECT_FALSE(rear_->mirrored);
  EXPECT_EQ(front_->GetState(), kStatePaused);
  EXPECT_EQ(front_->time_ms(), 15000);
  rear_->SendTimeChanged();
  EXPECT_EQ(rear_->GetState(), kStatePaused);
  EXPECT_EQ(rear_->time_ms(), 15000);
  EXPECT_TRUE(viewer_->Sync().placed);

  // Nothing open: only the setting changes.
  viewer_->Stop();
  const int opens = rear_->Count("Open");
  viewer_->SetRearMirrored(true);
  EXPECT_EQ(rear_->Count("Open"), opens);
  EXPECT_TRUE(rear_->mirrored);
}

}  // namespace
}  // namespace tarvix
