#include "telemetry/telemetry_sample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "telemetry/nmea.h"

namespace tarvix {

namespace {

constexpr double kGPerCount = 0.0039;

// trunc(g / 0.0039), kept inside the int32 range so that nonsense values convert without overflow; a value
// that is not a number counts as 0.
std::int32_t CountOf(double g) {
  const double count = std::trunc(g / kGPerCount);
  if (std::isnan(count)) return 0;
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (count <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (count >= kHighest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(count);
}

}  // namespace

std::int32_t SampleIndexForPosition(double position, std::int64_t count) {
  if (count < 1) return -1;
  const std::int64_t last = std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()) - 1;
  if (!(position > 0)) return 0;
  if (position >= 1) return static_cast<std::int32_t>(last);
  // position × count < count here, so the floor fits.
  const double index = std::floor(position * static_cast<double>(count));
  return static_cast<std::int32_t>(std::min<double>(index, static_cast<double>(last)));
}

GpsFix FixOfRecord(const GpsRecord& record) {
  return GpsFix{SignedLatitudeNmea(record), SignedLongitudeNmea(record), record.speed_knots};
}

std::array<std::int32_t, 3> GSensorCountsOf(const GSensorRecord& record) {
  return {CountOf(record.a0), CountOf(record.a1), CountOf(record.a2)};
}

GpsFix FixOnOpen(const TelemetryTrack& track) {
  if (track.gps.empty()) return GpsFix{};
  return FixOfRecord(track.gps.front());
}

TelemetryUpdate UpdateTelemetry(const TelemetryTrack& track, FileType type, double position) {
  TelemetryUpdate update;
  if (type != FileType::Ts) return update;
  // Both kinds are indexed by the GPS count, as the two arrays come from the same packets; a G-sensor array of
  // another length (which the reader never makes) is indexed by its own count rather than read past its end.
  if (!track.gps.empty()) {
    const std::int32_t i = SampleIndexForPosition(position, static_cast<std::int64_t>(track.gps.size()));
    update.fix = FixOfRecord(track.gps[static_cast<std::size_t>(i)]);
  }
  if (!track.gsensor.empty()) {
    const std::size_t n = track.gps.empty() ? track.gsensor.size() : std::min(track.gps.size(), track.gsensor.size());
    const std::int32_t i = SampleIndexForPosition(position, static_cast<std::int64_t>(n));
    update.gsensor = GSensorSample{GSensorCountsOf(track.gsensor[static_cast<std::size_t>(i)]), i};
  }
  return update;
}

}  // namespace tarvix
