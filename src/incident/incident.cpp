#include "incident/incident.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvix {
namespace {

constexpr double kStandardGravity = 9.80665;
constexpr double kPi = 3.14159265358979323846;

// Speed changes are measured over one second of fixes; a window whose fixes lie further apart spans a gap.
constexpr std::int64_t kSpeedWindowMs = 1000;
constexpr std::int64_t kLongestSpeedWindowMs = 1500;
// Braking or speeding up needs a moving car at one end of the window.
constexpr double kMovingKmh = 10.0;
// The G-sensor's level is the mean of the two seconds before a sample, up to a fifth of a second before it.
constexpr std::int64_t kLevelWindowMs = 2000;
constexpr std::int64_t kLevelGapMs = 200;
constexpr std::size_t kFewestLevelSamples = 5;
// A turn is measured from the headings of two one-second steps of the track, while the car moves this fast.
constexpr std::int64_t kHeadingStepMs = 1000;
constexpr double kTurningKmh = 20.0;
constexpr double kShortestHeadingStepMetres = 3.0;
// Readings above a threshold closer together than this are one incident.
constexpr std::int64_t kMergeMs = 1000;

// One reading of a manoeuvre's strength at a sample of the track.
struct Reading {
  std::size_t sample;
  double g;
};

// Joins readings above `threshold` that follow each other closely into incidents, each placed where it first passed
// the threshold and as strong as its strongest reading.
std::vector<Reading> PeaksAbove(const std::vector<DriveSample>& track, const std::vector<Reading>& readings,
                                double threshold) {
  std::vector<Reading> peaks;
  std::int64_t last_ms = 0;
  for (const Reading& r : readings) {
    if (!(r.g >= threshold)) continue;
    const std::int64_t at = track[r.sample].drive_ms;
    if (!peaks.empty() && at - last_ms <= kMergeMs) {
      peaks.back().g = std::max(peaks.back().g, r.g);
    } else {
      peaks.push_back(r);
    }
    last_ms = at;
  }
  return peaks;
}

// The samples with a usable speed, in order.
std::vector<std::size_t> SamplesWithSpeed(const std::vector<DriveSample>& track) {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < track.size(); ++i)
    if (SpeedKmhOf(track[i].gps)) indices.push_back(i);
  return indices;
}

// The first of `indices` (from `from` on) whose sample lies at least `ms` after sample `indices[from]`.
std::size_t FirstAfter(const std::vector<DriveSample>& track, const std::vector<std::size_t>& indices,
                       std::size_t from, std::int64_t ms) {
  const std::int64_t target = track[indices[from]].drive_ms + ms;
  return static_cast<std::size_t>(
      std::lower_bound(indices.begin() + static_cast<std::ptrdiff_t>(from), indices.end(), target,
                       [&](std::size_t i, std::int64_t t) { return track[i].drive_ms < t; }) -
      indices.begin());
}

// Speed change over each one-second window of fixes, in g: positive for speeding up. Each reading is placed at the
// sample in the middle of its window.
void SpeedChanges(const std::vector<DriveSample>& track, std::vector<Reading>* braking,
                  std::vector<Reading>* speeding_up) {
  const std::vector<std::size_t> fixes = SamplesWithSpeed(track);
  for (std::size_t k = 0; k < fixes.size(); ++k) {
    const std::size_t j = FirstAfter(track, fixes, k, kSpeedWindowMs);
    if (j >= fixes.size()) break;
    const DriveSample& a = track[fixes[k]];
    const DriveSample& b = track[fixes[j]];
    const std::int64_t span = b.drive_ms - a.drive_ms;
    if (span > kLongestSpeedWindowMs) continue;
    const double va = *SpeedKmhOf(a.gps), vb = *SpeedKmhOf(b.gps);
    if (std::max(va, vb) < kMovingKmh) continue;
    const double g = (vb - va) / 3.6 / (static_cast<double>(span) / 1000.0) / kStandardGravity;
    const std::size_t middle = fixes[(k + j) / 2];
    braking->push_back({middle, -g});
    speeding_up->push_back({middle, g});
  }
}

// How far each G-sensor sample stands from the mean of the samples shortly before it, in g (the mean holds gravity
// and the camera's mounting, so the direction the camera faces does not matter). Samples after a gap, whose level
// is not known, give no reading.
std::vector<Reading> Jolts(const std::vector<DriveSample>& track) {
  std::vector<Reading> readings;
  double sum[3] = {0, 0, 0};
  std::size_t first = 0, end = 0;  // the level's samples: [first, end)
  for (std::size_t i = 0; i < track.size(); ++i) {
    const std::int64_t t = track[i].drive_ms;
    while (end < i && track[end].drive_ms <= t - kLevelGapMs) {
      sum[0] += track[end].gsensor.a0, sum[1] += track[end].gsensor.a1, sum[2] += track[end].gsensor.a2;
      ++end;
    }
    while (first < end && track[first].drive_ms < t - kLevelWindowMs) {
      sum[0] -= track[first].gsensor.a0, sum[1] -= track[first].gsensor.a1, sum[2] -= track[first].gsensor.a2;
      ++first;
    }
    const std::size_t n = end - first;
    // A level from a track that stops well before this sample (a gap between recordings) is no level.
    if (n < kFewestLevelSamples || track[end - 1].drive_ms < t - kLevelGapMs - kLevelWindowMs / 4) continue;
    const GSensorRecord& g = track[i].gsensor;
    const double d0 = g.a0 - sum[0] / n, d1 = g.a1 - sum[1] / n, d2 = g.a2 - sum[2] / n;
    const double jolt = std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
    if (std::isfinite(jolt)) readings.push_back({i, jolt});
  }
  return readings;
}

double BearingRadians(const Position& from, const Position& to) {
  const double lat1 = from.latitude * kPi / 180, lat2 = to.latitude * kPi / 180;
  const double dlon = (to.longitude - from.longitude) * kPi / 180;
  return std::atan2(std::sin(dlon) * std::cos(lat2),
                    std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon));
}

// Sideways acceleration from the turning of the track: speed times the change of heading between two consecutive
// one-second steps of positions, in g, placed at the sample between the steps.
std::vector<Reading> Turns(const std::vector<DriveSample>& track) {
  std::vector<Reading> readings;
  const std::vector<std::size_t> fixes = SamplesWithSpeed(track);
  for (std::size_t k = 0; k < fixes.size(); ++k) {
    const std::size_t m = FirstAfter(track, fixes, k, kHeadingStepMs);
    if (m >= fixes.size()) break;
    const std::size_t e = FirstAfter(track, fixes, m, kHeadingStepMs);
    if (e >= fixes.size()) break;
    const DriveSample &a = track[fixes[k]], &b = track[fixes[m]], &c = track[fixes[e]];
    const std::int64_t span = c.drive_ms - a.drive_ms;
    if (span > 2 * kLongestSpeedWindowMs) continue;
    const double speed = *SpeedKmhOf(b.gps);
    if (speed < kTurningKmh) continue;
    const Position pa = *PositionOf(a.gps), pb = *PositionOf(b.gps), pc = *PositionOf(c.gps);
    if (DistanceMetres(pa, pb) < kShortestHeadingStepMetres || DistanceMetres(pb, pc) < kShortestHeadingStepMetres)
      continue;
    double turn = BearingRadians(pb, pc) - BearingRadians(pa, pb);
    turn = std::remainder(turn, 2 * kPi);
    const double rate = turn / (static_cast<double>(span) / 2000.0);
    readings.push_back({fixes[m], std::fabs(speed / 3.6 * rate) / kStandardGravity});
  }
  return readings;
}

Incident IncidentAt(IncidentKind kind, const Drive& drive, const DriveSample& sample, double g) {
  Incident incident;
  incident.kind = kind;
  incident.drive_ms = sample.drive_ms;
  incident.recording = drive.parts[sample.part].path;
  incident.recording_start = drive.parts[sample.part].start;
  incident.recording_ms = sample.recording_ms;
  incident.severity_g = g;
  incident.position = PositionOf(sample.gps);
  return incident;
}

// The position of the track's sample nearest a moment of the drive, when that sample is close and has one.
std::optional<Position> PositionNear(const std::vector<DriveSample>& track, std::int64_t drive_ms) {
  auto it = std::lower_bound(track.begin(), track.end(), drive_ms,
                             [](const DriveSample& s, std::int64_t t) { return s.drive_ms < t; });
  if (it == track.end()) {
    if (track.empty()) return std::nullopt;
    --it;
  }
  if (std::llabs(it->drive_ms - drive_ms) > kSpeedWindowMs) return std::nullopt;
  return PositionOf(it->gps);
}

}  // namespace

const char* IncidentKindText(IncidentKind kind) {
  switch (kind) {
    case IncidentKind::kHardBraking: return "hard braking";
    case IncidentKind::kHardAcceleration: return "hard acceleration";
    case IncidentKind::kImpact: return "impact";
    case IncidentKind::kSharpTurn: return "sharp turn";
    case IncidentKind::kCameraEvent: return "camera event";
  }
  return "";
}

std::string IncidentClockText(const Incident& incident) {
  const std::int64_t tenths = incident.recording_ms >= 0 ? incident.recording_ms / 100 : -((-incident.recording_ms + 99) / 100);
  const std::int64_t tenth = ((tenths % 10) + 10) % 10;
  char text[8];
  std::snprintf(text, sizeof text, ".%d", static_cast<int>(tenth));
  return ClockText(ClockAfter(incident.recording_start, (tenths - tenth) * 100)) + text;
}

std::vector<Incident> DetectIncidents(const Drive& drive, const std::vector<DriveSample>& track,
                                      const IncidentThresholds& thresholds) {
  std::vector<Incident> incidents;
  const auto add = [&](IncidentKind kind, const std::vector<Reading>& readings, double threshold) {
    for (const Reading& peak : PeaksAbove(track, readings, threshold))
      incidents.push_back(IncidentAt(kind, drive, track[peak.sample], peak.g));
  };
  std::vector<Reading> braking, speeding_up;
  SpeedChanges(track, &braking, &speeding_up);
  add(IncidentKind::kHardBraking, braking, thresholds.hard_braking_g);
  add(IncidentKind::kHardAcceleration, speeding_up, thresholds.hard_acceleration_g);
  add(IncidentKind::kImpact, Jolts(track), thresholds.impact_g);
  add(IncidentKind::kSharpTurn, Turns(track), thresholds.sharp_turn_g);
  for (const DrivePart& event : drive.events) {
    Incident incident;
    incident.drive_ms = event.offset_ms;
    incident.recording = event.path;
    incident.recording_start = event.start;
    incident.position = PositionNear(track, event.offset_ms);
    incidents.push_back(std::move(incident));
  }
  std::stable_sort(incidents.begin(), incidents.end(),
                   [](const Incident& a, const Incident& b) { return *a.drive_ms < *b.drive_ms; });
  return incidents;
}

Incident CameraEventIncident(const CardRecording& event) {
  Incident incident;
  incident.recording = event.path;
  incident.recording_start = event.start;
  return incident;
}

}  // namespace tarvix
