#pragma once
// A clip of a span of a drive: which of its recordings the span crosses and the part of each it takes.
#include <cstdint>
#include <string>
#include <vector>

#include "clip/clip_request.h"
#include "drive/drive.h"

namespace tarvix {

// Sets the request's recordings and span to [from_drive_ms, to_drive_ms) of the drive's time: the recording that
// holds the start (or, in a gap, the next one) in input_path, recording_name, from_ms and to_ms, the recordings after
// it in `following`. A recording the span goes on from is taken to its last frame and the next one from its first,
// whatever the names' whole seconds say: the camera's recordings of a drive follow each other without a break.
// Returns the user's message when the span holds no recording (empty when the request was set).
std::string SetDriveSpan(ClipRequest& request, const Drive& drive, std::int64_t from_drive_ms,
                         std::int64_t to_drive_ms);

// The recordings `paths` (in any order) as one drive, by the start times in their names and their lengths; the
// user's message instead when a name carries no start time, a recording cannot be read, one is given twice, or they
// do not follow each other as a drive's recordings do (each starting within a minute of the one before ending).
std::string DriveOfRecordings(const std::vector<std::string>& paths, Drive* drive);

}  // namespace tarvix
