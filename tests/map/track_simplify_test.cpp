// The drive simplified for the map page: few enough points for any number of samples, in the drive's shape, with
// every change of colour where it was.
#include "map/track_simplify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvix {
namespace {

// A winding drive near Seoul of `count` samples: a spiral of loops with a slow wobble, its speed band stepping up
// and down every so often, the vehicle standing still (the same position again) for a while in the middle.
std::vector<TrackPoint> WindingDrive(int count, int band_every) {
  std::vector<TrackPoint> points;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    const double s = t < 0.4 ? t : t < 0.45 ? 0.4 : t - 0.05;  // between 40 and 45 % the vehicle stands
    const double angle = s * 2 * M_PI * 12;
    const double radius = 0.01 + 0.02 * s + 0.001 * std::sin(s * 400);
    const int band = (i / band_every) % 3 + (i / band_every) % 2;
    points.push_back({i, 37.5 + radius * std::sin(angle), 127.0 + radius * std::cos(angle), band});
  }
  return points;
}

// The largest distance in metres of a drive's points from the simplified line (each point against the stretch
// between the kept points around it).
double LargestDeviationMetres(const std::vector<TrackPoint>& drive, const std::vector<TrackPoint>& line) {
  const double metres_per_degree = 111320, east = std::cos(37.5 * M_PI / 180);
  double largest = 0;
  std::size_t k = 0;
  for (const TrackPoint& p : drive) {
    while (k + 1 < line.size() && line[k + 1].sample <= p.sample) ++k;
    const TrackPoint& a = line[k];
    const TrackPoint& b = line[std::min(k + 1, line.size() - 1)];
    const double ax = a.longitude * east, ay = a.latitude, dx = b.longitude * east - ax, dy = b.latitude - ay;
    const double px = p.longitude * east - ax, py = p.latitude - ay, length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0;
    largest = std::max(largest, std::hypot(px - t * dx, py - t * dy) * metres_per_degree);
  }
  return largest;
}

// The colours along a line: each band with the sample where it begins.
std::vector<std::pair<int, int>> ColourRuns(const std::vector<TrackPoint>& line) {
  std::vector<std::pair<int, int>> runs;
  for (const TrackPoint& p : line)
    if (runs.empty() || runs.back().first != p.speed_band) runs.emplace_back(p.speed_band, p.sample);
  return runs;
}

TEST(SimplifiedTrack, ADenseDriveBecomesAFewThousandPointsInItsShapeAndColours) {
  // 1.67 million samples, as a camera writing at a high rate gives for half an hour.
  const std::vector<TrackPoint> drive = WindingDrive(1670000, 20000);
  const std::vector<TrackPoint> line = SimplifiedTrack(drive);
  ASSERT_LE(line.size(), kMostTrackPoints);
  EXPECT_GT(line.size(), kMostTrackPoints / 2) << "the budget is used for the shape";
  EXPECT_EQ(line.front().sample, drive.front().sample);
  EXPECT_EQ(line.back().sample, drive.back().sample);
  EXPECT_TRUE(std::is_sorted(line.begin(), line.end(),
                             [](const TrackPoint& a, const TrackPoint& b) { return a.sample < b.sample; }));
  EXPECT_EQ(ColourRuns(line), ColourRuns(drive)) << "every colour change stays where it was";
  // Loops some 2 to 6 km across drawn within a few metres: less than a pixel at the zoom that shows them.
  EXPECT_LT(LargestDeviationMetres(drive, line), 5.0);
}

TEST(SimplifiedTrack, SmallDrivesStayAsTheyAreAndNoDriveGoesOverTheBudget) {
  const std::vector<TrackPoint> small = WindingDrive(3000, 500);
  const std::vector<TrackPoint> same = SimplifiedTrack(small);
  ASSERT_EQ(same.size(), small.size());
  EXPECT_TRUE(std::equal(small.begin(), small.end(), same.begin(),
                         [](const TrackPoint& a, const TrackPoint& b) { return a.sample == b.sample; }));

  // A straight drive needs only its ends.
  std::vector<TrackPoint> straight;
  for (int i = 0; i < 10000; ++i) straight.push_back({i, 37.5 + i * 1e-6, 127.0 + i * 1e-6, 1});
  EXPECT_EQ(SimplifiedTrack(straight).size(), 2u);

  // A speed hovering at a band's edge changes colour at every sample: more changes than the budget.
  const std::vector<TrackPoint> flicker = WindingDrive(50000, 1);
  const std::vector<TrackPoint> thinned = SimplifiedTrack(flicker, 1000);
  EXPECT_EQ(thinned.size(), 1000u);
  EXPECT_EQ(thinned.front().sample, 0);
  EXPECT_EQ(thinned.back().sample, 49999);
}

}  // namespace
}  // namespace tarvix
