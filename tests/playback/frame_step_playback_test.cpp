// Frame steps of the viewer on two real players: both cameras stay on one picture, told by the frame counters the
// recording maker burns into each camera's pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "playback/player_test_kit.h"
#include "playback/viewer.h"
#include "playback/vlc_wrapper.h"
#include "playback/x_test_window.h"
#include "support/recorded_frames.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tarvix {
namespace {

using test::RecordedFrames;
using test::TempDir;
using test::WaitUntil;
using test::XTestWindow;

constexpr auto kWait = 30s;
constexpr int kWidth = 320, kHeight = 180;  // the maker's test videos
constexpr int kSeconds = 8;
constexpr const char* kName = "Event_15_05_21_13_09_12.ts";

class FrameStepPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(front_window_.IsOpen() && rear_window_.IsOpen()) << "no X display";
    // Longer than the shared three-second video: libvlc 3 takes fewer steps than asked for in a recording's last
    // second, and a seek to a time past a key frame can land on the next one, up to a second later.
    const fs::path video = dir_.path() / "video.ts";
    const test::RunResult made = test::MakeVideo(video, kSeconds, "STEP", BFrames());
    ASSERT_EQ(made.status, 0) << made.err;
    recording_ = test::MakeTestRecording(dir_, kName, {"--video", video.string()});
    front_frames_ = std::make_unique<RecordedFrames>(recording_, 0, kWidth, kHeight);
    rear_frames_ = std::make_unique<RecordedFrames>(recording_, 1, kWidth, kHeight);
    auto front = std::make_unique<VLCWrapper>(0);
    auto rear = std::make_unique<VLCWrapper>(1);
    front->SetXWindow(front_window_.Id());
    rear->SetXWindow(rear_window_.Id());
    front_ = front.get();
    rear_ = rear.get();
    viewer_ = std::make_unique<Viewer>(std::move(front), std::move(rear));
  }
  void TearDown() override { viewer_.reset(); }

  // B-frames between the reference pictures of the recording made.
  virtual int BFrames() const { return 0; }

  // Paused seeks from the start by each time, then back by each of `back`: each shows the picture of the time the
  // viewer tells, which is the time asked for. A seek back into the first second lands on the recording's first key
  // frame, which a player with sound sought to that key frame's own time skips. The start itself is not checked: a
  // paused seek onto a key frame with no step after it can leave a player without any picture (on recordings with
  // B-frames each time, and right after pausing at times).
  void CheckPausedSeeks(const std::vector<int>& asked, const std::vector<int>& back) {
    const double per_ms = static_cast<double>(front_frames_->Count()) / (kSeconds * 1000.0);
    viewer_->OpenRecording(recording_.string(), kName);
    ASSERT_TRUE(WaitUntil([&] { return front_->GetTime() >= 1000 && rear_->GetState() == kStatePlaying; }, kWait));
    viewer_->PlayPause();
    ASSERT_TRUE(WaitUntil([&] { return front_->GetState() == kStatePaused && rear_->GetState() == kStatePaused; },
                          kWait));
    const auto told_ms = [&] { return viewer_->State().position * static_cast<double>(front_->GetLength()); };
    const auto check = [&](double want_ms) {
      const auto [front_shown, rear_shown] = ShownPictures();
      const double told = told_ms();
      const int told_picture = static_cast<int>(std::lround(told * per_ms));
      std::printf("asked %.0f ms: told %.0f ms (picture %d), shown front %d, rear %d\n", want_ms, told, told_picture,
                  front_shown, rear_shown);
      EXPECT_LE(std::abs(front_shown - told_picture), 1);
      EXPECT_LE(std::abs(rear_shown - told_picture), 1);
      // The time asked for, to a picture.
      EXPECT_LE(std::abs(told - want_ms), 25.0);
    };
    for (const int ms : asked) {
      SCOPED_TRACE(ms);
      viewer_->SeekToStart();
      // Counted from the start's picture (the file's first time stamp may be the sound's).
      ShownPictures(false);
      const double start_ms = told_ms();
      viewer_->SeekBy(ms);
      check(start_ms + ms);
    }
    for (const int ms : back) {
      SCOPED_TRACE(-ms);
      const double from_ms = told_ms();
      viewer_->SeekBy(-ms);
      check(from_ms - ms);
    }
  }

  // The pictures both players show once their steps are taken and the pictures stay; right after a seek a player
  // may have no picture to give for a moment. Without `picture_expected`, no picture (-1) counts as one that stays.
  std::pair<int, int> ShownPictures(bool picture_expected = true) {
    EXPECT_TRUE(WaitUntil([&] { return !front_->HasPendingFrameSteps() && !rear_->HasPendingFrameSteps(); }, kWait));
    std::pair<int, int> shown{-1, -1}, before{-2, -2};
    const auto missing = [&] { return picture_expected && (shown.first < 0 || shown.second < 0); };
    for (int i = 0; i < 40 && (shown != before || missing()); ++i) {
      std::this_thread::sleep_for(100ms);
      before = shown;
      const fs::path front_shot = dir_.path() / "front.png", rear_shot = dir_.path() / "rear.png";
      if (!front_->TakeSnapshot(front_shot.string()) || !rear_->TakeSnapshot(rear_shot.string())) {
        shown = {-1, -1};
        continue;
      }
      shown = {front_frames_->Identify(front_shot).index, rear_frames_->Identify(rear_shot).index};
    }
    EXPECT_EQ(shown, before) << "the pictures kept changing";
    return shown;
  }

  TempDir dir_;
  fs::path recording_;
  XTestWindow front_window_{kWidth, kHeight};
  XTestWindow rear_window_{kWidth, kHeight};
  VLCWrapper* front_ = nullptr;
  VLCWrapper* rear_ = nullptr;
  std::unique_ptr<Viewer> viewer_;
  std::unique_ptr<RecordedFrames> front_frames_;
  std::unique_ptr<RecordedFrames> rear_frames_;
};

TEST_F(FrameStepPlayback, TenStepsEachWayKeepBothCamerasOnOnePicture) {
  ASSERT_GT(front_frames_->Count(), 60u);
  viewer_->OpenRecording(recording_.string(), kName);
  ASSERT_TRUE(WaitUntil([&] { return front_->GetTime() >= 1000 && rear_->GetState() == kStatePlaying; }, kWait));

  for (int i = 0; i < 10; ++i) viewer_->StepFrame(+1);
  const auto [front_after_forward, rear_after_forward] = ShownPictures();
  for (int i = 0; i < 10; ++i) viewer_->StepFrame(-1);
  const auto [front_after_back, rear_after_back] = ShownPictures();
  std::printf("after ten steps forward: front %d, rear %d; after ten back: front %d, rear %d\n",
              front_after_forward, rear_after_forward, front_after_back, rear_after_back);

  EXPECT_LE(std::abs(front_after_forward - rear_after_forward), 1);
  EXPECT_LE(std::abs(front_after_back - rear_after_back), 1);
  EXPECT_NEAR(front_after_forward - front_after_back, 10, 1);
  EXPECT_EQ(front_->GetState(), kStatePaused);
  EXPECT_EQ(rear_->GetState(), kStatePaused);
}

TEST_F(FrameStepPlayback, SeeksWhilePausedShowTheLandedPictureEvenBeyondTheEndAndStepsGoOnFromIt) {
  const double per_second = static_cast<double>(front_frames_->Count()) / kSeconds;
  viewer_->OpenRecording(recording_.string(), kName);
  ASSERT_TRUE(WaitUntil([&] { return front_->GetTime() >= 1000 && rear_->GetState() == kStatePlaying; }, kWait));
  viewer_->PlayPause();
  ASSERT_TRUE(WaitUntil([&] { return front_->GetState() == kStatePaused && rear_->GetState() == kStatePaused; },
                        kWait));
  const auto [front_paused, rear_paused] = ShownPictures();

  const double target = static_cast<double>(front_->GetTime() + 4000) / 1000.0 * per_second;
  viewer_->SeekBy(4000);
  const auto [front_sought, rear_sought] = ShownPictures();
  viewer_->StepFrame(+1);
  const auto [front_stepped, rear_stepped] = ShownPictures();
  std::printf("paused on front %d, rear %d; sought 4 s on (picture %.0f): front %d, rear %d; a step on: front %d, "
              "rear %d\n", front_paused, rear_paused, target, front_sought, rear_sought, front_stepped, rear_stepped);

  // The seek lands on a key frame, up to a second from the time asked for; the old picture would be far before.
  EXPECT_NEAR(front_sought, target, per_second + 1);
  EXPECT_LE(std::abs(front_sought - rear_sought), 1);
  EXPECT_EQ(front_stepped, front_sought + 1);
  EXPECT_LE(std::abs(front_stepped - rear_stepped), 1);

  // Far beyond the end: a picture of the last seconds, where a seek past the last key frame would show none.
  viewer_->SeekBy(90000);
  const auto [front_end, rear_end] = ShownPictures();
  std::printf("sought far beyond the end: front %d, rear %d of %zu\n", front_end, rear_end, front_frames_->Count());
  EXPECT_GE(front_end, static_cast<int>(front_frames_->Count() - 3 * per_second));
  EXPECT_LE(std::abs(front_end - rear_end), 1);
  EXPECT_EQ(front_->GetState(), kStatePaused);
  EXPECT_EQ(rear_->GetState(), kStatePaused);
}

}  // namespace
}  // namespace tarvix

namespace tarvix {
namespace {

// A paused seek shows the picture of the time asked for, which the viewer tells (elapsed time, camera clock and
// telemetry all come from it), wherever between two key frames the time lies: the library alone shows a key frame
// near it, up to a second away.
TEST_F(FrameStepPlayback, APausedSeekShowsThePictureOfTheTimeItTells) {
  CheckPausedSeeks({1200, 2100, 2500, 4400, 5800}, {3000, 1000, 1000});
}

// The same on a recording with B-frames, whose pictures leave the decoder in another order than the file's: paused
// seeks showed no picture or a key frame, and seeks back left the old picture on the screen.
class FrameStepPlaybackWithBFrames : public FrameStepPlayback {
 protected:
  int BFrames() const override { return 2; }
};

TEST_F(FrameStepPlaybackWithBFrames, APausedSeekShowsThePictureOfTheTimeItTells) {
  CheckPausedSeeks({2500, 5800}, {3000, 1000, 1000});
}

}  // namespace
}  // namespace tarvix
