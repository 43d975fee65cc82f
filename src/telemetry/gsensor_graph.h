#pragma once
// Geometry of the G-sensor graph of a whole recording: one line per axis across a 550 by 100 picture, 13 sensor
// counts per pixel below the axis's base line, and a marker at the current sample.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "telemetry/telemetry_records.h"

namespace tarvix {

inline constexpr int kGSensorGraphWidth = 550;
inline constexpr int kGSensorGraphHeight = 100;
// Base lines of A0, A1 and A2 (red, green, blue).
inline constexpr std::array<int, 3> kGSensorBaseLines = {20, 40, 60};
// Marker place once player 0 has reached the end of its media: just beyond the picture.
inline constexpr int kMarkerXAtEnd = 552;

struct GraphPoint {
  int x = 0;
  int y = 0;
  bool operator==(const GraphPoint& o) const { return x == o.x && y == o.y; }
};

struct GSensorGraph {
  // Polyline of A0, A1 and A2: each starts at (0, base line) and has one more point per sample.
  std::array<std::vector<GraphPoint>, 3> lines;
  int marker_x = 0;
  // The index the marker stands at, to be remembered for repaints; none when no sample has the index asked for.
  std::optional<std::int32_t> marker_index;
};

// x of sample j among n samples: trunc(j × 550 / n + 0.5) + 1, limited to 0..550.
int GraphX(std::int64_t j, std::int64_t n);

// y of value `g` (in g) on `base_line`: trunc(g / 0.0039 / 13 + base line), limited to 0..99 so nonsense values
// stay inside the picture; a value that is not a number stays on the base line.
int GraphY(double g, int base_line);

// Where the marker is drawn for the x of its sample: below 20 at 0, 20..59 15 to the left, 60..99 10 to the
// right, 100..139 3 to the right, beyond 500 2 to the right, otherwise unchanged; 552 at the end of the media.
int MarkerX(int sample_x, bool media_ended);

// The graph for `samples` with the marker at sample `index` (a negative index counts as 0). Nothing to draw when
// there are no samples.
std::optional<GSensorGraph> GSensorGraphGeometry(const std::vector<GSensorRecord>& samples, std::int32_t index,
                                                 bool media_ended);

}  // namespace tarvix
