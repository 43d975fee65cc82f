/*
 * Joins the telemetry of a drive's recordings into one list of samples in drive time and measures
 * the drive from it. ReadDriveTrack loads one track per recording, fills in lengths still unknown
 * and hands both to BuildDriveTrack, which places the samples. MeasureDrive then walks that list,
 * using PositionOf and SpeedKmhOf to pass over records without usable values.
 */
#include "drive/drive_track.h"

#include <algorithm>
#include <cmath>

#include "telemetry/degrees_text.h"
#include "telemetry/nmea.h"
#include "telemetry/telemetry_sample.h"

namespace tarvix {
namespace {

constexpr double kEarthRadiusMetres = 6371008.8;
constexpr double kPi = 3.14159265358979323846;
constexpr double kStandingKmh = 2.0;
constexpr double kFastestKmh = 300.0;
constexpr double kMostKnots = 300.0;

double Radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

std::optional<Position> PositionOf(const GpsRecord& record) {
  const double latitude = SignedLatitudeNmea(record), longitude = SignedLongitudeNmea(record);
  // NMEA writes degrees times 100 plus minutes, so 9000 is 90° and 18000 is 180°. The negated
  // comparisons also turn NaN away.
  if (!(std::fabs(latitude) <= 9000.0) || !(std::fabs(longitude) <= 18000.0)) return std::nullopt;
  if (latitude == 0.0 && longitude == 0.0) return std::nullopt;
  return Position{NmeaToDegrees(latitude), NmeaToDegrees(longitude)};
}

std::optional<double> SpeedKmhOf(const GpsRecord& record) {
  if (!PositionOf(record) || !(record.speed_knots >= 0.0 && record.speed_knots <= kMostKnots)) return std::nullopt;
  return record.speed_knots * kKmhPerKnot;
}

double DistanceMetres(const Position& a, const Position& b) {
  const double dlat = Radians(b.latitude - a.latitude), dlon = Radians(b.longitude - a.longitude);
  const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(Radians(a.latitude)) * std::cos(Radians(b.latitude)) * std::sin(dlon / 2) * std::sin(dlon / 2);
  // The haversine formula; rounding can lift the root just above 1, where asin would give NaN.
  return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

std::vector<DriveSample> BuildDriveTrack(const Drive& drive, const std::vector<TelemetryTrack>& tracks) {
  std::vector<DriveSample> samples;
  for (std::size_t p = 0; p < drive.parts.size() && p < tracks.size(); ++p) {
    const DrivePart& part = drive.parts[p];
    const TelemetryTrack& track = tracks[p];
    // If the next recording starts at 58000 ms and this one runs to 60000, samples from 58000 on
    // are dropped. The last recording is held to its own end.
    const std::int64_t held_until = p + 1 < drive.parts.size() ? drive.parts[p + 1].offset_ms : part.EndMs();
    const auto count = static_cast<std::int64_t>(std::min(track.gps.size(), track.gsensor.size()));
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t recording_ms = SampleTimeMs(i, count, part.length_ms);
      const std::int64_t drive_ms = part.offset_ms + recording_ms;
      if (drive_ms >= held_until) break;
      samples.push_back({drive_ms, p, recording_ms, track.gps[static_cast<std::size_t>(i)],
                         track.gsensor[static_cast<std::size_t>(i)]});
    }
  }
  return samples;
}

std::vector<DriveSample> ReadDriveTrack(Drive& drive, const std::atomic<bool>* cancel) {
  std::vector<TelemetryTrack> tracks;
  for (DrivePart& part : drive.parts) {
    // A track is kept even when its read failed, so that tracks[i] stays matched to
    // drive.parts[i].
    tracks.push_back(LoadTelemetry(part.path, cancel));
    if (tracks.back().result == TelemetryReadResult::kCancelled) return {};
    // This changes the caller's drive, and must come before BuildDriveTrack, which spreads the
    // samples over length_ms.
    if (!part.length_known && tracks.back().duration_ms > 0) {
      part.length_ms = tracks.back().duration_ms;
      part.length_known = true;
    }
  }
  return BuildDriveTrack(drive, tracks);
}

DriveFigures MeasureDrive(const Drive& drive, const std::vector<DriveSample>& track) {
  DriveFigures figures;
  figures.duration_ms = drive.DurationMs();
  double metres = 0, speed_sum = 0;
  std::size_t speeds = 0;
  const DriveSample* previous = nullptr;
  std::optional<Position> previous_position;
  std::optional<double> previous_speed;
  for (const DriveSample& sample : track) {
    const std::optional<Position> position = PositionOf(sample.gps);
    const std::optional<double> speed = SpeedKmhOf(sample.gps);
    // A sample without a position leaves the previous one in place, so the next step spans the
    // whole break in both distance and time.
    if (!position) continue;
    if (speed) {
      figures.top_kmh = std::max(figures.top_kmh.value_or(0.0), *speed);
      speed_sum += *speed;
      ++speeds;
    }
    if (previous_position) {
      const double step = DistanceMetres(*previous_position, *position);
      // At least 1 ms, so that two samples at the same time do not divide by zero.
      const double hours = std::max<std::int64_t>(1, sample.drive_ms - previous->drive_ms) / 3.6e6;
      const bool standing = previous_speed.value_or(0.0) < kStandingKmh && speed.value_or(0.0) < kStandingKmh;
      // 20 m in one second is 72 km/h and counts; 100 m is 360 km/h and does not. The new position
      // still becomes the start of the next step.
      if (!standing && step / 1000.0 / hours <= kFastestKmh) metres += step;
    }
    previous = &sample;
    previous_position = position;
    previous_speed = speed;
  }
  figures.distance_km = metres / 1000.0;
  if (speeds > 0) figures.average_kmh = speed_sum / static_cast<double>(speeds);
  return figures;
}

}  // namespace tarvix
