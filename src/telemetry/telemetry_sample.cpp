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

SampleSpan SampleSpanForTimeRange(const TelemetryTrack& track, std::int64_t from_ms, std::int64_t to_ms) {
  // The display never indexes beyond the int32 range (SampleIndexForPosition), nor may the span.
  const auto count = static_cast<std::int64_t>(
      std::min<std::size_t>(track.gps.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
  const std::int64_t duration = track.duration_ms;
  from_ms = std::clamp<std::int64_t>(from_ms, 0, std::max<std::int64_t>(duration, 0));
  to_ms = std::clamp<std::int64_t>(to_ms, 0, std::max<std::int64_t>(duration, 0));
  if (count == 0 || duration <= 0 || from_ms >= to_ms) return SampleSpan{0, 0};
  // Sample i covers the times [i × duration / count, (i + 1) × duration / count); in whole numbers so that a range
  // ending exactly where a sample begins leaves that sample out. Both products stay below 2^62.
  const std::int64_t first = from_ms * count / duration;
  const std::int64_t end = (to_ms * count + duration - 1) / duration;
  return SampleSpan{static_cast<std::size_t>(first), static_cast<std::size_t>(std::min(end, count))};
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

std::int64_t SampleTimeMs(std::int64_t index, std::int64_t count, std::int64_t duration_ms) {
  if (count <= 0 || index <= 0) return 0;
  // Rounded up: the first whole millisecond at which the position falls in the sample's span.
  return (index * duration_ms + count - 1) / count;
}

}  // namespace tarvix
