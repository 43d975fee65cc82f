#pragma once
// The drive timeline's geometry: the moments of a drive along a strip of pixels and back, and the stretches the
// strip shows (each recording of the drive, each event recording at its time).
#include <cstdint>
#include <vector>

#include "drive/drive.h"

namespace tarvix {

// The pixel column (0 to width - 1) of a moment of a drive `duration_ms` long.
int TimelineXOf(std::int64_t drive_ms, std::int64_t duration_ms, int width);
// The moment of the drive under pixel column `x`: the middle of the column's share of the drive.
std::int64_t DriveMsAtTimelineX(int x, int width, std::int64_t duration_ms);

struct TimelineSegment {
  int left = 0;   // first column
  int right = 0;  // one past the last; at least one column wide
  bool event = false;  // an event recording (else one of the drive's recordings)
};
// The drive's recordings, then its event recordings, along a strip `width` columns wide.
std::vector<TimelineSegment> TimelineSegments(const Drive& drive, int width);

}  // namespace tarvix
