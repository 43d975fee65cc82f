/*
 * Turns a recording's start and a place within it into text by arithmetic on milliseconds since
 * 1970. The camera's clock is read as though it were UTC, so the machine's own time zone does not
 * enter; real UTC comes from taking the known offset away. An unknown start or offset travels as
 * an empty optional and ends as empty text.
 */
#include "evidence/moment_time.h"

#include <cstdio>
#include <ctime>

#include "telemetry/telemetry_sample.h"

namespace tarvix {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;

// Floor division, so that times before 1970 still split into a second and a positive rest.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool CalendarOf(std::int64_t epoch_ms, std::tm* fields) {
  const auto seconds = static_cast<std::time_t>(FloorDiv(epoch_ms, kMsPerSecond));
  return gmtime_r(&seconds, fields) != nullptr;
}

// The milliseconds are what remains above the floored second: -1 ms floors to second -1 and leaves
// 999, which gives 1969-12-31 23:59:59.999. The text is empty when the calendar conversion fails.
std::string FormatTime(std::int64_t epoch_ms, char date_time_separator) {
  std::tm fields{};
  if (!CalendarOf(epoch_ms, &fields)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d.%03d", fields.tm_year + 1900, fields.tm_mon + 1,
                fields.tm_mday, date_time_separator, fields.tm_hour, fields.tm_min, fields.tm_sec,
                static_cast<int>(epoch_ms - FloorDiv(epoch_ms, kMsPerSecond) * kMsPerSecond));
  return text;
}

}  // namespace

std::int64_t SampleElapsedMs(std::size_t index, std::size_t count, std::int64_t length_ms) {
  return SampleTimeMs(static_cast<std::int64_t>(index), static_cast<std::int64_t>(count), length_ms);
}

std::int64_t EpochMsOf(const RecordingClock& clock) { return ClockSeconds(clock) * kMsPerSecond; }

std::string IsoTimeText(std::int64_t epoch_ms) { return FormatTime(epoch_ms, 'T'); }

std::string ReadableTimeText(std::int64_t epoch_ms) { return FormatTime(epoch_ms, ' '); }

std::string UtcNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm fields{};
  gmtime_r(&now, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
  return text;
}

RecordingTimes::RecordingTimes(const std::string& name, ClockZone zone)
    : RecordingTimes(RecordingStartOf(name), zone) {}

std::optional<std::int64_t> RecordingTimes::CameraMs(std::int64_t elapsed_ms) const {
  if (!start_) return std::nullopt;
  return EpochMsOf(*start_) + elapsed_ms;
}

// An offset of +09:00 is 540 minutes or 32400000 ms, so 13:09:15.400 on the camera becomes
// 04:09:15.400 in UTC.
std::optional<std::int64_t> RecordingTimes::UtcMs(std::int64_t elapsed_ms) const {
  const std::optional<std::int64_t> camera = CameraMs(elapsed_ms);
  if (!camera || !zone_.offset_minutes) return std::nullopt;
  return *camera - *zone_.offset_minutes * kMsPerMinute;
}

// Without a start all three texts stay empty; with a start but no offset only the camera's own
// text is filled.
MomentTimes RecordingTimes::At(std::int64_t elapsed_ms) const {
  MomentTimes times;
  const std::optional<std::int64_t> camera = CameraMs(elapsed_ms);
  if (!camera) return times;
  times.camera = IsoTimeText(*camera);
  if (const std::optional<std::int64_t> utc = UtcMs(elapsed_ms)) {
    times.camera_zoned = times.camera + OffsetText(*zone_.offset_minutes);
    times.utc = IsoTimeText(*utc) + "Z";
  }
  return times;
}

// The widths count the sign and pad with zeros, for two whole digits of latitude and three of
// longitude: 5.5 and -7.25 give +05.5000-007.2500/.
std::string Iso6709Text(double latitude_degrees, double longitude_degrees) {
  char text[48];
  std::snprintf(text, sizeof text, "%+08.4f%+09.4f/", latitude_degrees, longitude_degrees);
  return text;
}

}  // namespace tarvix
