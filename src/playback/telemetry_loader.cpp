#include "playback/telemetry_loader.h"

#include <utility>

#include "platform/background_io.h"

namespace tarvix {

TelemetryLoader::TelemetryLoader(ReadFunction read, DoneFunction done)
    : read_(std::move(read)), done_(std::move(done)), thread_([this] { Run(); }) {}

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
    pending_ = Job{request, std::move(path), std::make_shared<std::atomic<bool>>(false)};
  }
  wake_.notify_all();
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
  // A read from a card would otherwise queue ahead of the player's first reads and hold back the first picture.
  LowerThisThreadsDiskPriority();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
    if (stopping_) return;
    Job job = std::move(*pending_);
    pending_.reset();
    running_cancel_ = job.cancel;
    lock.unlock();
    // No lock is held across the read: Load and Cancel only raise the job's flag.
    auto track = std::make_shared<const TelemetryTrack>(read_(job.path, *job.cancel));
    if (!job.cancel->load()) done_(job.request, std::move(track));
    lock.lock();
    running_cancel_.reset();
  }
}

TelemetryTrack TelemetryLoader::ReadRecording(const std::string& path, const std::atomic<bool>& cancel) {
  return LoadTelemetry(path, &cancel);
}

}  // namespace tarvix
