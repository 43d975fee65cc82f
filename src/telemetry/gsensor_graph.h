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
  // Polyline of A0, A1 and A2: each starts at (0, base line) and has one more point per sample (per kept sample
  // of a long track, see GSensorGraphOutline).
  std::array<std::vector<GraphPoint>, 3> lines;
  int marker_x = 0;
  // The index the marker stands at, to be remembered for repaints; none when no sample has the index asked for.
  std::optional<std::int32_t> marker_index;
};

// x of sample j among n samples: trunc(j × 550 / n + 0.5) + 1, limited to 0..550.
int GraphX(std::int64_t j, std::int64_t n);

// The sample whose x is nearest to `x` among n samples (the inverse of GraphX), limited to 0..n-1; 0 when n is 0.
std::int64_t SampleAtGraphX(int x, std::int64_t n);

// y of value `g` (in g) on `base_line`: trunc(g / 0.0039 / 13 + base line), limited to 0..99 so nonsense values
// stay inside the picture; a value that is not a number stays on the base line.
int GraphY(double g, int base_line);

// Where the marker is drawn for the x of its sample: below 20 at 0, 20..59 15 to the left, 60..99 10 to the
// right, 100..139 3 to the right, beyond 500 2 to the right, otherwise unchanged; 552 at the end of the media.
int MarkerX(int sample_x, bool media_ended);

// The three lines of a track reduced to what the picture can show, so that drawing costs time in proportion to the
// picture's width, not to the number of samples. Where several samples share a column only the first, the lowest,
// the highest and the last of them are kept (in their order): the line still covers the same pixels of the
// column and joins its neighbours at the same points. Columns of up to four samples keep them all, so a track of
// up to 1,833 samples keeps every point (beyond that the last column, which also takes the samples x would put
// past the picture, holds five).
class GSensorGraphOutline {
 public:
  // Made once per track, in time proportional to the samples.
  explicit GSensorGraphOutline(const std::vector<GSensorRecord>& samples);

  std::int64_t SampleCount() const { return sample_count_; }
  // Each line starts at (0, base line).
  const std::array<std::vector<GraphPoint>, 3>& Lines() const { return lines_; }

 private:
  std::int64_t sample_count_ = 0;
  std::array<std::vector<GraphPoint>, 3> lines_;
};

// The graph of an outline with the marker at sample `index` (a negative index counts as 0), in time proportional
// to the picture's width. Nothing to draw when the track has no samples.
std::optional<GSensorGraph> GSensorGraphGeometry(const GSensorGraphOutline& outline, std::int32_t index,
                                                 bool media_ended);

// The same from the samples themselves (the outline made on the way).
std::optional<GSensorGraph> GSensorGraphGeometry(const std::vector<GSensorRecord>& samples, std::int32_t index,
                                                 bool media_ended);

}  // namespace tarvix
