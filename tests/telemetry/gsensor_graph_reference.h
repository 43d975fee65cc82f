#pragma once
// The G-sensor graph as it was drawn before long tracks were reduced (one point per sample), and long noisy
// tracks to compare against it.
#include <array>
#include <random>
#include <vector>

#include "telemetry/gsensor_graph.h"
#include "telemetry/record_builders.h"

namespace tarvix::test {

// Every sample's point of every axis, after the start point on the base line.
inline std::array<std::vector<GraphPoint>, 3> EveryPoint(const std::vector<GSensorRecord>& samples) {
  std::array<std::vector<GraphPoint>, 3> lines;
  const auto n = static_cast<std::int64_t>(samples.size());
  for (int axis = 0; axis < 3; ++axis) {
    lines[axis].push_back({0, kGSensorBaseLines[axis]});
    for (std::int64_t j = 0; j < n; ++j) {
      const GSensorRecord& s = samples[static_cast<std::size_t>(j)];
      const double value = axis == 0 ? s.a0 : axis == 1 ? s.a1 : s.a2;
      lines[axis].push_back({GraphX(j, n), GraphY(value, kGSensorBaseLines[axis])});
    }
  }
  return lines;
}

// Driving noise within ±0.3 g with now and then a jolt of up to ±4 g, and runs of equal values.
inline std::vector<GSensorRecord> NoisySamples(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  std::uniform_real_distribution<double> jolt(-4.0, 4.0);
  std::vector<GSensorRecord> samples;
  GSensorRecord held = GSensor(0, 0, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned kind = random() % 100;
    if (kind < 80) held = GSensor(noise(random), noise(random), 1.0 + noise(random));
    else if (kind < 83) held = GSensor(jolt(random), jolt(random), jolt(random));
    samples.push_back(held);  // otherwise the last value again
  }
  return samples;
}

}  // namespace tarvix::test
