/*
 * A worker thread takes queued steps; one mutex guards the counts, flags and times it shares with
 * the callers. Callers change that state and wake the worker, which works out afresh after each
 * wake-up whether a step is due, so an early wake-up does no harm. The step itself runs with the
 * mutex released, so steps can be added or a seek reported meanwhile.
 */
#include "playback/frame_step_pacer.h"

#include <algorithm>
#include <utility>

namespace tarvix {

FrameStepPacer::FrameStepPacer(Step step, Timing timing)
    : step_(std::move(step)), timing_(timing), thread_([this] { Run(); }) {}

FrameStepPacer::~FrameStepPacer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    pending_ = 0;
  }
  wake_.notify_all();
  thread_.join();
}

void FrameStepPacer::Add() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++pending_;
  }
  wake_.notify_all();
}

void FrameStepPacer::Sought() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = 0;
    spend_first_ = true;
    settling_ = true;
    saw_low_level_ = false;
    sought_at_ = Clock::now();
  }
  wake_.notify_all();
}

void FrameStepPacer::Reading(double percent) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!settling_) return;
    if (percent < 100.0) {
      saw_low_level_ = true;
      return;
    }
    if (!saw_low_level_) return;
    settling_ = false;
    // With the default timing, a full reading 300 ms after the seek holds the steps until 1500 ms
    // after it.
    steps_wait_until_ = Clock::now() + timing_.landing;
  }
  wake_.notify_all();
}

void FrameStepPacer::Drop() {
  std::unique_lock<std::mutex> lock(mutex_);
  pending_ = 0;
  spend_first_ = false;
  settling_ = false;
  // From the pacer's own step nothing is waited for.
  if (std::this_thread::get_id() != thread_.get_id()) idle_.wait(lock, [this] { return !stepping_; });
}

bool FrameStepPacer::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_ > 0 || stepping_;
}

bool FrameStepPacer::StepDue(Clock::time_point now) const {
  if (pending_ == 0) return false;
  if (settling_ && now < sought_at_ + timing_.settle_limit) return false;
  return now >= last_step_ + timing_.gap && now >= steps_wait_until_;
}

FrameStepPacer::Clock::time_point FrameStepPacer::NextChance() const {
  Clock::time_point next = std::max(last_step_ + timing_.gap, steps_wait_until_);
  if (settling_) next = std::max(next, sought_at_ + timing_.settle_limit);
  return next;
}

void FrameStepPacer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    const Clock::time_point now = Clock::now();
    if (!StepDue(now)) {
      if (pending_ == 0) {
        wake_.wait(lock);
      } else {
        wake_.wait_until(lock, NextChance());
      }
      continue;
    }
    // One Add() after a seek thus makes two calls of step_(): the first leaves pending_ at 1, the
    // second brings it to 0.
    if (spend_first_) {
      spend_first_ = false;
    } else {
      --pending_;
    }
    // Still set here only when settle_limit ran out; clearing it keeps a late reading from holding
    // up the next steps.
    settling_ = false;
    stepping_ = true;
    lock.unlock();
      step_();
    lock.lock();
    stepping_ = false;
    last_step_ = Clock::now();
    idle_.notify_all();
  }
}

}  // namespace tarvix
