#pragma once
// Geometry of the speed graph: the speed over a recording or a drive (one GPS record per slot, evenly spread in
// time) as a line across a picture as wide as the G-sensor graph's, so that both share their x and their marker;
// the line breaks where no speed is known.
#include <cstdint>
#include <vector>

#include "telemetry/gsensor_graph.h"
#include "telemetry/telemetry_records.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

inline constexpr int kSpeedGraphWidth = kGSensorGraphWidth;
inline constexpr int kSpeedGraphHeight = 42;

struct SpeedGraph {
  // Runs of points; within a column of many samples only the first, lowest, highest and last are kept.
  std::vector<std::vector<GraphPoint>> runs;
  // The speed at the picture's top in the unit shown: the top speed rounded up to a multiple of 20, at least 40.
  int scale_top = 40;
  bool Empty() const { return runs.empty(); }
};

// The line of `gps` (x by GraphX, so the G-sensor graph's marker fits it) in a picture `height` high, in `unit`.
SpeedGraph SpeedGraphGeometry(const std::vector<GpsRecord>& gps, SpeedUnit unit, int height = kSpeedGraphHeight);

}  // namespace tarvix
