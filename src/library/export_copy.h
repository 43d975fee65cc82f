#pragma once
// Copies the current recording unchanged into the export folder: both camera channels and the telemetry
// travel in the one file.
#include <atomic>
#include <string>

#include "library/export_job.h"

namespace tarvix {

// Copies the file at `source_path` to `export_folder` + `name`, replacing an older copy. The source is only
// read. The copy is written under a temporary name in the export folder and takes the recording's name only
// once it is complete, so a failed copy leaves no partial file behind and an older copy as it was. False when
// nothing was copied: an empty source path, a source that cannot be read, or a copy that failed.
bool ExportRecording(const std::string& source_path, const std::string& export_folder, const std::string& name);

// The same copy for a progress window: tells `progress` the share copied, stops soon after `cancel` is set
// (kCancelled, nothing left behind), and on a failure says in its message what failed and why.
ClipResult CopyRecording(const std::string& source_path, const std::string& export_folder, const std::string& name,
                         const ClipProgressCallback& progress, const std::atomic<bool>& cancel);

}  // namespace tarvix
