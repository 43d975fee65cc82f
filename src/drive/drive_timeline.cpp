/*
 * Maps drive times to pixel columns and back, and lays the recordings and events out as column
 * ranges. An empty strip or drive maps to 0 in both directions.
 */
#include "drive/drive_timeline.h"

#include <algorithm>
#include <cmath>

namespace tarvix {

int TimelineXOf(std::int64_t drive_ms, std::int64_t duration_ms, int width) {
  if (width <= 0 || duration_ms <= 0) return 0;
  const double share = static_cast<double>(std::clamp<std::int64_t>(drive_ms, 0, duration_ms)) / duration_ms;
  // The drive's last moment has share 1 and would land one past the strip: 1000 of 1000 ms at
  // width 100 gives 100, held to 99.
  return std::min(width - 1, static_cast<int>(std::floor(share * width)));
}

std::int64_t DriveMsAtTimelineX(int x, int width, std::int64_t duration_ms) {
  if (width <= 0 || duration_ms <= 0) return 0;
  const double share = (std::clamp(x, 0, width - 1) + 0.5) / width;
  return std::llround(share * static_cast<double>(duration_ms));
}

std::vector<TimelineSegment> TimelineSegments(const Drive& drive, int width) {
  std::vector<TimelineSegment> segments;
  const std::int64_t duration = drive.DurationMs();
  const auto add = [&](const DrivePart& part, bool event) {
    TimelineSegment segment;
    segment.left = TimelineXOf(part.offset_ms, duration, width);
    segment.right = std::max(segment.left + 1, TimelineXOf(part.EndMs(), duration, width));
    // TimelineXOf stops at width - 1, so a part that reaches the drive's end is stretched here to
    // cover the last column too.
    if (part.EndMs() >= duration) segment.right = std::max(segment.left + 1, width);
    segment.event = event;
    segments.push_back(segment);
  };
  for (const DrivePart& part : drive.parts) add(part, false);
  for (const DrivePart& event : drive.events) add(event, true);
  return segments;
}

}  // namespace tarvix
