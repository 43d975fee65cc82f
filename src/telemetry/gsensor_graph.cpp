#include "telemetry/gsensor_graph.h"

#include <algorithm>
#include <cmath>

namespace tarvix {

namespace {

constexpr double kGPerCount = 0.0039;
constexpr double kCountsPerPixel = 13;

}  // namespace

int GraphX(std::int64_t j, std::int64_t n) {
  const double step = static_cast<double>(kGSensorGraphWidth) / static_cast<double>(n);
  const double x = std::trunc(static_cast<double>(j) * step + 0.5) + 1;
  return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(kGSensorGraphWidth)));
}

int GraphY(double g, int base_line) {
  const double y = std::trunc(g / kGPerCount / kCountsPerPixel + base_line);
  if (std::isnan(y)) return base_line;
  return static_cast<int>(std::clamp(y, 0.0, static_cast<double>(kGSensorGraphHeight - 1)));
}

int MarkerX(int sample_x, bool media_ended) {
  if (media_ended) return kMarkerXAtEnd;
  if (sample_x < 20) return 0;
  if (sample_x < 60) return sample_x - 15;
  if (sample_x < 100) return sample_x + 10;
  if (sample_x < 140) return sample_x + 3;
  if (sample_x > 500) return sample_x + 2;
  return sample_x;
}

std::optional<GSensorGraph> GSensorGraphGeometry(const std::vector<GSensorRecord>& samples, std::int32_t index,
                                                 bool media_ended) {
  if (samples.empty()) return std::nullopt;
  const auto n = static_cast<std::int64_t>(samples.size());
  const std::int64_t k = std::max<std::int32_t>(index, 0);
  GSensorGraph graph;
  int sample_x = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    auto& line = graph.lines[axis];
    line.reserve(samples.size() + 1);
    line.push_back({0, kGSensorBaseLines[axis]});
  }
  for (std::int64_t j = 0; j < n; ++j) {
    const GSensorRecord& sample = samples[static_cast<std::size_t>(j)];
    const int x = GraphX(j, n);
    graph.lines[0].push_back({x, GraphY(sample.a0, kGSensorBaseLines[0])});
    graph.lines[1].push_back({x, GraphY(sample.a1, kGSensorBaseLines[1])});
    graph.lines[2].push_back({x, GraphY(sample.a2, kGSensorBaseLines[2])});
    if (j == k) {
      sample_x = x;
      graph.marker_index = static_cast<std::int32_t>(k);
    }
  }
  graph.marker_x = MarkerX(sample_x, media_ended);
  return graph;
}

}  // namespace tarvix
