/*
 * Turns GPS records into the lines of the speed graph. A first pass converts the speeds and finds
 * the highest, which sets the scale; a second maps each speed to a pixel. Column gathers the
 * samples that share an x and hands at most four points to the current run, and a missing speed
 * closes that run.
 */
#include "drive/speed_graph.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "drive/drive_texts.h"
#include "drive/drive_track.h"

namespace tarvix {
namespace {

// One column of a run: its first, lowest, highest and last point cover the pixels all its points cover.
class Column {
 public:
  bool Holds(int x) const { return count_ > 0 && x_ == x; }
  void Start(int x, int y) {
    x_ = x;
    first_ = low_ = high_ = last_ = y;
    count_ = 1;
  }
  void Add(int y) {
    low_ = std::min(low_, y);
    high_ = std::max(high_, y);
    last_ = y;
    ++count_;
  }
  void EmitInto(std::vector<GraphPoint>& run) const {
    if (count_ == 0) return;
    // Neighbouring equal points are merged, so a column with a single sample gives one point.
    for (int y : {first_, low_, high_, last_}) {
      const GraphPoint point{x_, y};
      if (run.empty() || !(run.back() == point)) run.push_back(point);
    }
  }

 private:
  int x_ = 0, first_ = 0, low_ = 0, high_ = 0, last_ = 0, count_ = 0;
};

}  // namespace

SpeedGraph SpeedGraphGeometry(const std::vector<GpsRecord>& gps, SpeedUnit unit, int height) {
  SpeedGraph graph;
  std::vector<std::optional<double>> speeds;
  speeds.reserve(gps.size());
  double top = 0;
  for (const GpsRecord& record : gps) {
    std::optional<double> speed = SpeedKmhOf(record);
    if (speed && unit == SpeedUnit::kMph) *speed /= kKmPerMile;
    if (speed) top = std::max(top, *speed);
    speeds.push_back(speed);
  }
  // A top speed of 61 gives ceil(3.05) * 20 = 80, and one of 25 gives the least scale, 40.
  graph.scale_top = std::max(40, static_cast<int>(std::ceil(top / 20.0)) * 20);
  const auto n = static_cast<std::int64_t>(speeds.size());
  const int bottom = height - 1;
  Column column;
  std::vector<GraphPoint> run;
  // The pending column must go into the run before it is stored. Empty runs are skipped, so
  // several missing speeds in a row make one break.
  const auto end_run = [&] {
    column.EmitInto(run);
    column = Column();
    if (!run.empty()) graph.runs.push_back(std::move(run));
    run.clear();
  };
  for (std::int64_t j = 0; j < n; ++j) {
    const std::optional<double>& speed = speeds[static_cast<std::size_t>(j)];
    if (!speed) {
      end_run();
      continue;
    }
    const int x = std::min(GraphX(j, n), kSpeedGraphWidth - 1);
    // At height 42, speed 0 lies on row 41 and the scale's top on row 41 - 39 = 2.
    const int y = bottom - static_cast<int>(std::lround(*speed / graph.scale_top * (height - 3)));
    if (column.Holds(x)) {
      column.Add(y);
    } else {
      column.EmitInto(run);
      column.Start(x, y);
    }
  }
  end_run();
  return graph;
}

}  // namespace tarvix
