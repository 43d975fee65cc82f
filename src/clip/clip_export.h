#pragma once
// The evidence clip export: a span of a recording as one MP4 (front picture, rear picture in a corner or beside
// it, the front channel's sound, a burned-in bar with the time, speed, position and G-sensor values) and the
// span's telemetry beside it. Written under temporary names and renamed when complete, so a cancelled or failed
// export leaves no file behind. No windows here: a dialog drives it through ClipExportJob.
#include <atomic>
#include <functional>
#include <string>

#include "clip/clip_request.h"

namespace tarvix {

// Exports on the calling thread. `progress` (may be empty) is called on this thread; `cancel` is checked between
// packets, and a set flag ends the export with kCancelled. `named` (may be empty) is told the video's path once
// the export has chosen it, before it writes.
ClipResult ExportClip(const ClipRequest& request, const ClipProgressCallback& progress,
                      const std::atomic<bool>& cancel,
                      const std::function<void(const std::string& video_path)>& named = {});

// Why the request's front crop cannot be cut from its first recording's picture; empty when it can, when there is
// no crop, or when the recording cannot be opened (the export then says why).
std::string FrontCropProblem(const ClipRequest& request);

// One clip export on a worker thread of its own.
class ClipExportJob : public ExportJob {
 public:
  // Starts at once. `progress` and then `done` (either may be empty) are called on the worker thread; `done` is its
  // last act.
  ClipExportJob(ClipRequest request, ClipProgressCallback progress, DoneCallback done);
};

}  // namespace tarvix
