/*
 * A queue under one mutex joins the threads that push events to the one worker that calls the
 * handler. The worker releases the mutex during the call, so pushing goes on meanwhile, and
 * handling_ tells Flush() that a call is in progress.
 */
#include "playback/player_event_thread.h"

#include <utility>

namespace tarvix {

PlayerEventThread::PlayerEventThread(Handler handler)
    : handler_(std::move(handler)), thread_([this] { Run(); }) {}

PlayerEventThread::~PlayerEventThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    pending_.clear();
  }
  wake_.notify_one();
  thread_.join();
}

void PlayerEventThread::Push(const libvlc_event_t& event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    // Only neighbours merge, which keeps the order: time, time, end becomes time, end, but time,
    // end, time stays three events.
    if (event.type == libvlc_MediaPlayerTimeChanged && !pending_.empty() &&
        pending_.back().type == libvlc_MediaPlayerTimeChanged) {
      pending_.back() = event;
      return;
    }
    pending_.push_back(event);
  }
  wake_.notify_one();
}

void PlayerEventThread::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  pending_.clear();
  // The handler's thread would wait here for itself: handling_ falls only after the handler
  // returns.
  if (std::this_thread::get_id() == thread_.get_id()) return;
  idle_.wait(lock, [this] { return !handling_; });
}

void PlayerEventThread::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    const libvlc_event_t event = pending_.front();
    pending_.pop_front();
    handling_ = true;
    lock.unlock();
    handler_(event);
    lock.lock();
    handling_ = false;
    idle_.notify_all();
  }
}

}  // namespace tarvix
