#include "playback/telemetry_loader.h"

#include <utility>

#include "platform/background_io.h"
#include "platform/memory_release.h"

namespace tarvix {

TelemetryLoader::TelemetryLoader(ReadFunction read, DoneFunction done, std::chrono::milliseconds hold,
                                 ProgressFunction progress)
    : read_(std::move(read)), done_(std::move(done)), progress_(std::move(progress)), hold_(hold),
      thread_([this] { Run(); }) {}

TelemetryLoader::~TelemetryLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    CancelLocked();
  }
  wake_.notify_all();
  thread_.join();
}

void TelemetryLoader::Load(std::uint64_t request, std::string path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    CancelLocked();
    pending_ = Job{request, std::move(path), std::make_shared<std::atomic<bool>>(false),
                   std::chrono::steady_clock::now() + hold_, hold_.count() <= 0};
  }
  wake_.notify_all();
}

void TelemetryLoader::Start(std::uint64_t request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_ || pending_->request != request) return;
    pending_->started = true;
  }
  wake_.notify_all();
}

bool TelemetryLoader::PendingMayStartLocked() const {
  return pending_ && (pending_->started || std::chrono::steady_clock::now() >= pending_->held_until);
}

void TelemetryLoader::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  CancelLocked();
}

void TelemetryLoader::CancelLocked() {
  pending_.reset();
  if (running_cancel_) running_cancel_->store(true);
}

void TelemetryLoader::Run() {
  // A read from a card would otherwise queue ahead of the players' reads, and a read from the page cache takes a
  // whole processor core for a while: playing comes first.
  LowerThisThreadsDiskPriority();
  LowerThisThreadsProcessorPriority();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
    if (stopping_) return;
    if (!PendingMayStartLocked()) {
      // Load and Start wake the thread; the job waited for may be another one by then.
      const auto until = pending_->held_until;
      wake_.wait_until(lock, until, [this] { return stopping_ || !pending_ || PendingMayStartLocked(); });
      continue;
    }
    Job job = std::move(*pending_);
    pending_.reset();
    running_cancel_ = job.cancel;
    lock.unlock();
    // No lock is held across the read: Load and Cancel only raise the job's flag.
    const TelemetryProgress progress = [this, &job](const TelemetryTrack& so_far, double share_read) {
      if (progress_ && !job.cancel->load())
        progress_(job.request, std::make_shared<const TelemetryTrack>(so_far), share_read);
    };
    auto track = std::make_shared<const TelemetryTrack>(read_(job.path, *job.cancel, progress));
    if (!job.cancel->load()) done_(job.request, std::move(track));
    // By now the previous recording's threads have ended: what they freed goes back to the system.
    ReturnFreedHeapMemory();
    lock.lock();
    running_cancel_.reset();
  }
}

TelemetryTrack TelemetryLoader::ReadRecording(const std::string& path, const std::atomic<bool>& cancel,
                                              const TelemetryProgress& progress) {
  return LoadTelemetry(path, &cancel, progress);
}

}  // namespace tarvix
