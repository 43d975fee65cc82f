/*
 * Runs list fills on one thread that sleeps until there is a request, something to free or a stop.
 * Every request and every cancel raises a counter, and a result counts only while its number is
 * still the latest. The mutex guards all state shared with the callers and is released during the
 * slow work.
 */
#include "library/list_fill_worker.h"

#include <chrono>

namespace tarvix {

namespace {
constexpr std::chrono::milliseconds kFreeAfter{1500};
}  // namespace

ListFillWorker::ListFillWorker(std::function<void()> ready, FillFunction fill)
    : ready_(std::move(ready)), fill_(std::move(fill)), thread_([this] { Run(); }) {}

ListFillWorker::~ListFillWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ListFillWorker::Fill(RecordingList::CardFillRequest request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces a request that has not started yet. If fill 1 is still running, this one becomes
    // number 2 and Run drops the result of 1.
    pending_.emplace(++latest_, std::move(request));
    result_.reset();
    outstanding_ = true;
  }
  wake_.notify_all();
}

void ListFillWorker::Dispose(RecordingList::Spent spent) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    spent_.push_back(std::move(spent));
  }
  wake_.notify_all();
}

void ListFillWorker::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++latest_;
  pending_.reset();
  result_.reset();
  outstanding_ = false;
}

std::optional<ListFillWorker::Result> ListFillWorker::TakeResult() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!result_ || result_->first != latest_) return std::nullopt;
  std::optional<Result> taken(std::move(result_->second));
  result_.reset();
  outstanding_ = false;
  return taken;
}

bool ListFillWorker::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outstanding_;
}

void ListFillWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_.has_value() || !spent_.empty(); });
    if (stopping_) return;
    // A waiting fill goes before freeing, and one that arrives during the delay below leaves the
    // spent lists for a later round.
    if (!pending_ && !spent_.empty()) {
      // Freed a moment later: meanwhile the window puts the new list on the screen, and freeing beside it would
      // make both wait for the heap's locks.
      if (wake_.wait_for(lock, kFreeAfter, [this] { return stopping_ || pending_.has_value(); })) continue;
      std::vector<RecordingList::Spent> spent = std::move(spent_);
      spent_.clear();
      lock.unlock();
      spent.clear();
      lock.lock();
      continue;
    }
    auto [number, request] = std::move(*pending_);
    pending_.reset();
    lock.unlock();
    ListFill fill = fill_(request);
    lock.lock();
    if (stopping_) return;
    if (number != latest_) continue;
    result_.emplace(number, Result{std::move(request), std::move(fill)});
    // Released first, since ready_ may lead straight to TakeResult, which takes the same mutex.
    lock.unlock();
    if (ready_) ready_();
    lock.lock();
  }
}

}  // namespace tarvix
