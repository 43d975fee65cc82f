#include "map/track_simplify.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace tarvix {

namespace {

// A point closer than this to the line drawn (5 cm, in degrees) is on it: far below a pixel at any zoom.
constexpr double kOnTheLine = 0.05 / 111320;

// Positions on a plane: longitude shrunk by the latitude's cosine, so that distances are alike in both directions.
struct Plane {
  explicit Plane(const std::vector<TrackPoint>& points)
      : east_scale(std::cos(points[points.size() / 2].latitude * M_PI / 180)) {}
  double X(const TrackPoint& p) const { return p.longitude * east_scale; }
  double Y(const TrackPoint& p) const { return p.latitude; }
  double east_scale;
};

// Squared distance of p from the segment a-b.
double SquaredDistance(const Plane& plane, const TrackPoint& p, const TrackPoint& a, const TrackPoint& b) {
  const double ax = plane.X(a), ay = plane.Y(a), dx = plane.X(b) - ax, dy = plane.Y(b) - ay;
  const double px = plane.X(p) - ax, py = plane.Y(p) - ay;
  const double length = dx * dx + dy * dy;
  const double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0.0;
  const double ex = px - t * dx, ey = py - t * dy;
  return ex * ex + ey * ey;
}

// A stretch between two kept points, with its point farthest from the straight line between them.
struct Stretch {
  std::size_t from = 0, to = 0, farthest = 0;
  double distance = 0;
  bool operator<(const Stretch& other) const { return distance < other.distance; }
};

Stretch StretchOf(const Plane& plane, const std::vector<TrackPoint>& points, std::size_t from, std::size_t to) {
  Stretch stretch{from, to, from, 0};
  for (std::size_t i = from + 1; i < to; ++i) {
    const double distance = SquaredDistance(plane, points[i], points[from], points[to]);
    if (distance > stretch.distance) {
      stretch.distance = distance;
      stretch.farthest = i;
    }
  }
  return stretch;
}

std::vector<TrackPoint> EvenlyThinned(const std::vector<TrackPoint>& points, std::size_t most) {
  std::vector<TrackPoint> thinned;
  for (std::size_t k = 0; k < most; ++k) thinned.push_back(points[k * (points.size() - 1) / (most - 1)]);
  return thinned;
}

}  // namespace

std::vector<TrackPoint> SimplifiedTrack(const std::vector<TrackPoint>& points, std::size_t most) {
  if (points.size() <= most || most < 2) return points;
  std::vector<std::size_t> fixed{0};
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    if (points[i].speed_band != points[i - 1].speed_band) fixed.push_back(i);
  fixed.push_back(points.size() - 1);
  if (fixed.size() > most) return EvenlyThinned(points, most);

  const Plane plane(points);
  std::vector<bool> kept(points.size(), false);
  std::priority_queue<Stretch> stretches;
  for (std::size_t k = 0; k < fixed.size(); ++k) {
    kept[fixed[k]] = true;
    if (k > 0) stretches.push(StretchOf(plane, points, fixed[k - 1], fixed[k]));
  }
  for (std::size_t count = fixed.size(); count < most && !stretches.empty(); ++count) {
    const Stretch widest = stretches.top();
    if (widest.distance <= kOnTheLine * kOnTheLine) break;  // the line is as good as exact already
    stretches.pop();
    kept[widest.farthest] = true;
    stretches.push(StretchOf(plane, points, widest.from, widest.farthest));
    stretches.push(StretchOf(plane, points, widest.farthest, widest.to));
  }
  std::vector<TrackPoint> simplified;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (kept[i]) simplified.push_back(points[i]);
  return simplified;
}

}  // namespace tarvix
