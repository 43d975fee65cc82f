// Frame steps taken one at a time: all of them, spaced out, and after a seek only once the player has read enough,
// the first one spent on the picture the seek landed on.
#include "playback/frame_step_pacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvix {
namespace {

using namespace std::chrono_literals;

class FrameStepPacerTest : public ::testing::Test {
 protected:
  void Start(FrameStepPacer::Timing timing) {
    pacer_ = std::make_unique<FrameStepPacer>(
        [this] {
          std::lock_guard<std::mutex> lock(mutex_);
          steps_.push_back(FrameStepPacer::Clock::now());
        },
        timing);
  }
  int Steps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(steps_.size());
  }
  bool WaitUntilIdle() {
    for (int i = 0; i < 5000 && pacer_->Busy(); ++i) std::this_thread::sleep_for(1ms);
    return !pacer_->Busy();
  }

  std::mutex mutex_;
  std::vector<FrameStepPacer::Clock::time_point> steps_;
  std::unique_ptr<FrameStepPacer> pacer_;
};

TEST_F(FrameStepPacerTest, StepsAskedForInARowAreAllTakenSpacedOut) {
  Start({10ms, 10s});
  for (int i = 0; i < 6; ++i) pacer_->Add();
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_EQ(Steps(), 6);
  for (std::size_t i = 1; i < steps_.size(); ++i) EXPECT_GE(steps_[i] - steps_[i - 1], 10ms);
}

TEST_F(FrameStepPacerTest, AfterASeekStepsWaitForTheReadAheadAndTheLandingAndTheFirstShowsThePictureLandedOn) {
  Start({1ms, 10s, 300ms});
  pacer_->Sought();
  for (int i = 0; i < 3; ++i) pacer_->Add();
  pacer_->Reading(100);  // a report from before the seek
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Steps(), 0);
  pacer_->Reading(30);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(Steps(), 0);
  pacer_->Reading(100);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Steps(), 0) << "the picture landed on is not shown yet";
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Steps(), 4);

  // Later steps are taken at once, one each; a new seek drops those not taken.
  pacer_->Add();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Steps(), 5);
}

TEST_F(FrameStepPacerTest, APlayerThatNeverReportsIsWaitedForOnlySoLongAndDroppedStepsAreNotTaken) {
  Start({1ms, 100ms});
  pacer_->Sought();
  pacer_->Add();
  pacer_->Add();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Steps(), 3);

  Start({200ms, 10s});
  for (int i = 0; i < 6; ++i) pacer_->Add();
  pacer_->Drop();
  const int taken = Steps();
  EXPECT_LE(taken, 3 + 1) << "at most the first step was taken";
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(Steps(), taken);
  EXPECT_FALSE(pacer_->Busy());
}

}  // namespace
}  // namespace tarvix
