#pragma once
// The drive as the map page gets it: however many samples a recording holds (some cameras write thousands a
// second), a few thousand points that keep the line's shape and where its colour changes, so that the page's web
// process holds and draws what a screen can show instead of every sample.
#include <cstddef>
#include <vector>

#include "map/track_line.h"

namespace tarvix {

inline constexpr std::size_t kMostTrackPoints = 4000;

// At most `most` of the points, in order: the first and the last, each point where the speed band changes, and
// between them the points that keep the line closest to the drive (Douglas-Peucker, farthest point first, until the
// budget is spent or the line is within centimetres). Points that fit the budget come back as they are. Should the colour changes
// alone be more than the budget, the points are thinned evenly instead (the colours then only follow roughly).
std::vector<TrackPoint> SimplifiedTrack(const std::vector<TrackPoint>& points, std::size_t most = kMostTrackPoints);

}  // namespace tarvix
