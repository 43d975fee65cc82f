/*
 * Turns raw progress into throttled callbacks with a time estimate, and runs one export on its own
 * thread. The worker stores its result before it raises the finished flag and calls the done
 * callback; asking for that result waits for the thread to end.
 */
#include "library/export_job.h"

#include <algorithm>

namespace tarvix {

namespace {
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
}  // namespace

ProgressReport::ProgressReport(const ClipProgressCallback& callback) : callback_(callback), start_(Clock::now()) {}

void ProgressReport::Update(double fraction) {
  if (!callback_) return;
  const Clock::time_point now = Clock::now();
  if (now - last_ < kProgressInterval) return;
  last_ = now;
  // At a steady rate the rest takes the elapsed time times the share left over the share done: 10
  // seconds at 0.25 gives 10 * 0.75 / 0.25 = 30 seconds left.
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // The first moments (opening, seeking, an encoder's start) say little about the rate.
  const double left = fraction > 0.02 && elapsed > 0.5 ? elapsed * (1 - fraction) / fraction : -1.0;
  callback_(std::min(std::max(fraction, 0.0), 1.0), left);
}

void ProgressReport::Done() {
  if (callback_) callback_(1.0, 0.0);
}

ExportJob::ExportJob(ExportWork work, ClipProgressCallback progress, DoneCallback done)
    : worker_([this, work = std::move(work), progress = std::move(progress), done = std::move(done)] {
        result_ = work(progress, cancel_);
        finished_ = true;
        if (done) done(result_);
      }) {}

ExportJob::~ExportJob() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

const ClipResult& ExportJob::Wait() {
  if (worker_.joinable()) worker_.join();
  return result_;
}

}  // namespace tarvix
