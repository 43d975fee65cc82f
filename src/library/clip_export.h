#pragma once
// The evidence clip export: a span of a recording as one MP4 (front picture, rear picture in a corner or beside
// it, the front channel's sound, a burned-in bar with the time, speed, position and G-sensor values) and the
// span's telemetry beside it. Written under temporary names and renamed when complete, so a cancelled or failed
// export leaves no file behind. No windows here: a dialog drives it through ClipExportJob.
#include <atomic>
#include <functional>
#include <thread>

#include "library/clip_request.h"

namespace tarvix {

// Exports on the calling thread. `progress` (may be empty) is called on this thread; `cancel` is checked between
// packets, and a set flag ends the export with kCancelled.
ClipResult ExportClip(const ClipRequest& request, const ClipProgressCallback& progress,
                      const std::atomic<bool>& cancel);

// One export on a worker thread of its own.
class ClipExportJob {
 public:
  using DoneCallback = std::function<void(const ClipResult& result)>;

  // Starts at once. `progress` and then `done` (either may be empty) are called on the worker thread; `done` is its
  // last act.
  ClipExportJob(ClipRequest request, ClipProgressCallback progress, DoneCallback done);
  // Cancels an export still running and waits for it.
  ~ClipExportJob();
  ClipExportJob(const ClipExportJob&) = delete;
  ClipExportJob& operator=(const ClipExportJob&) = delete;

  // Asks the export to stop soon; any thread.
  void Cancel() { cancel_ = true; }
  bool Finished() const { return finished_; }
  // Waits for the end and gives the result; call from the thread that made the job.
  const ClipResult& Wait();

 private:
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  ClipResult result_;
  std::thread worker_;
};

}  // namespace tarvix
