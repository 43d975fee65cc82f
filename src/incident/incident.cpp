#include "incident/incident.h"

#include <algorithm>
#include <cmath>

#include "evidence/moment_time.h"
#include "language/text_catalog.h"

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

// A sample with a usable speed (and so a position), read once for all the measures.
struct Fix {
  std::size_t sample;
  std::int64_t drive_ms;
  double kmh;
  Position position;
};

std::vector<Fix> FixesOf(const std::vector<DriveSample>& track) {
  std::vector<Fix> fixes;
  fixes.reserve(track.size());
  for (std::size_t i = 0; i < track.size(); ++i)
    if (const auto kmh = SpeedKmhOf(track[i].gps)) fixes.push_back({i, track[i].drive_ms, *kmh, *PositionOf(track[i].gps)});
  return fixes;
}

// The first fix from `from` on that lies at least `ms` after fix `from`.
std::size_t FirstAfter(const std::vector<Fix>& fixes, std::size_t from, std::int64_t ms) {
  const std::int64_t target = fixes[from].drive_ms + ms;
  // Searched, not stepped: a damaged recording may crowd any number of samples into one moment.
  return static_cast<std::size_t>(
      std::lower_bound(fixes.begin() + static_cast<std::ptrdiff_t>(from), fixes.end(), target,
                       [](const Fix& f, std::int64_t t) { return f.drive_ms < t; }) -
      fixes.begin());
}

// Speed change over each one-second window of fixes, in g: positive for speeding up. Each reading is placed at the
// sample in the middle of its window.
void SpeedChanges(const std::vector<Fix>& fixes, std::vector<Reading>* braking, std::vector<Reading>* speeding_up) {
  for (std::size_t k = 0; k < fixes.size(); ++k) {
    const std::size_t j = FirstAfter(fixes, k, kSpeedWindowMs);
    if (j >= fixes.size()) break;
    const Fix& a = fixes[k];
    const Fix& b = fixes[j];
    const std::int64_t span = b.drive_ms - a.drive_ms;
    if (span > kLongestSpeedWindowMs || std::max(a.kmh, b.kmh) < kMovingKmh) continue;
    const double g = (b.kmh - a.kmh) / 3.6 / (static_cast<double>(span) / 1000.0) / kStandardGravity;
    const std::size_t middle = fixes[(k + j) / 2].sample;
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
std::vector<Reading> Turns(const std::vector<Fix>& fixes) {
  std::vector<Reading> readings;
  for (std::size_t k = 0; k < fixes.size(); ++k) {
    const std::size_t m = FirstAfter(fixes, k, kHeadingStepMs);
    if (m >= fixes.size()) break;
    const std::size_t e = FirstAfter(fixes, m, kHeadingStepMs);
    if (e >= fixes.size()) break;
    const Fix &a = fixes[k], &b = fixes[m], &c = fixes[e];
    const std::int64_t span = c.drive_ms - a.drive_ms;
    if (span > 2 * kLongestSpeedWindowMs || b.kmh < kTurningKmh) continue;
    if (DistanceMetres(a.position, b.position) < kShortestHeadingStepMetres ||
        DistanceMetres(b.position, c.position) < kShortestHeadingStepMetres)
      continue;
    const double turn = std::remainder(BearingRadians(b.position, c.position) - BearingRadians(a.position, b.position),
                                       2 * kPi);
    const double rate = turn / (static_cast<double>(span) / 2000.0);
    readings.push_back({b.sample, std::fabs(b.kmh / 3.6 * rate) / kStandardGravity});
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
    case IncidentKind::kHardBraking: return N_("hard braking");
    case IncidentKind::kHardAcceleration: return N_("hard acceleration");
    case IncidentKind::kImpact: return N_("impact");
    case IncidentKind::kSharpTurn: return N_("sharp turn");
    case IncidentKind::kCameraEvent: return N_("camera event");
  }
  return "";
}

std::string IncidentClockText(const Incident& incident) {
  // "…:15.400" cut to its tenths.
  const std::string text = ReadableTimeText(EpochMsOf(incident.recording_start) + incident.recording_ms);
  return text.size() > 2 ? text.substr(0, text.size() - 2) : text;
}

std::vector<Incident> DetectIncidents(const Drive& drive, const std::vector<DriveSample>& track,
                                      const IncidentThresholds& thresholds) {
  std::vector<Incident> incidents;
  const auto add = [&](IncidentKind kind, const std::vector<Reading>& readings, double threshold) {
    for (const Reading& peak : PeaksAbove(track, readings, threshold))
      incidents.push_back(IncidentAt(kind, drive, track[peak.sample], peak.g));
  };
  const std::vector<Fix> fixes = FixesOf(track);
  std::vector<Reading> braking, speeding_up;
  SpeedChanges(fixes, &braking, &speeding_up);
  add(IncidentKind::kHardBraking, braking, thresholds.hard_braking_g);
  add(IncidentKind::kHardAcceleration, speeding_up, thresholds.hard_acceleration_g);
  add(IncidentKind::kImpact, Jolts(track), thresholds.impact_g);
  add(IncidentKind::kSharpTurn, Turns(fixes), thresholds.sharp_turn_g);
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
