/*
 * Formats a drive's start, length, distance and top speed as short display strings. Distance and
 * speed arrive metric, pass through InUnit for the unit shown and are cut, not rounded. Figures
 * that are absent give an ellipsis.
 */
#include "drive/drive_texts.h"

#include <algorithm>
#include <cstdio>

namespace tarvix {
namespace {

constexpr const char* kNotYetMeasured = "\xE2\x80\xA6";  // an ellipsis

double InUnit(double km, SpeedUnit unit) { return unit == SpeedUnit::kKmh ? km : km / kKmPerMile; }

}  // namespace

std::string DriveStartText(const Drive& drive) { return ClockText(drive.start).substr(0, 16); }

std::string DriveDurationText(std::int64_t duration_ms) {
  // A negative length shows as 0:00. For 3723000 ms this gives 3723 seconds, shown as 1:02:03.
  const std::int64_t seconds = std::max<std::int64_t>(0, duration_ms) / 1000;
  char text[32];
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  }
  return text;
}

std::string DriveDistanceText(const std::optional<DriveFigures>& figures, SpeedUnit unit) {
  if (!figures) return kNotYetMeasured;
  // Cut to the tenth, as the trip log cuts its times: a drive never shows longer than it was.
  const auto tenths = static_cast<long long>(InUnit(figures->distance_km, unit) * 10.0 + 1e-9);
  char text[32];
  // Whole and tenth come from one integer, so 123 prints as 12.3 and printf has nothing to round
  // up.
  std::snprintf(text, sizeof text, "%lld.%lld %s", tenths / 10, tenths % 10, unit == SpeedUnit::kKmh ? "km" : "mi");
  return text;
}

std::string DriveTopSpeedText(const std::optional<DriveFigures>& figures, SpeedUnit unit) {
  if (!figures) return kNotYetMeasured;
  if (!figures->top_kmh) return "-";
  char text[32];
  // The tiny addend keeps a speed that conversion left a hair under a whole number from losing
  // one.
  std::snprintf(text, sizeof text, "%d %s", static_cast<int>(InUnit(*figures->top_kmh, unit) + 1e-9),
                unit == SpeedUnit::kKmh ? "km/h" : "mph");
  return text;
}

}  // namespace tarvix
