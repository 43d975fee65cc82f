/*
 * Turns a GPS fix and a G-sensor sample into the fixed-width strings of the display. Readings are
 * checked before they are formatted, and one out of range becomes 0 instead of being held at the
 * limit. Nothing is kept between calls, so the caller holds the current unit and passes it in.
 */
#include "telemetry/telemetry_texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "telemetry/degrees_text.h"
#include "telemetry/nmea.h"

namespace tarvix {

namespace {

constexpr double kHighestSpeedKnots = 300;
constexpr std::int32_t kHighestCount = 9999;


template <typename... Args>
std::string Format(const char* format, Args... args) {
  // snprintf cuts a longer text to 31 characters and still ends it with a null.
  char text[32];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::int32_t CountInRange(std::int32_t count) {
  return (count > kHighestCount || count < -kHighestCount) ? 0 : count;
}

}  // namespace

SpeedUnit OtherSpeedUnit(SpeedUnit unit) { return unit == SpeedUnit::kKmh ? SpeedUnit::kMph : SpeedUnit::kKmh; }

int DisplayedSpeed(double speed_knots, SpeedUnit unit) {
  // Written as a negated range test because NaN fails both comparisons and so lands here, before
  // the cast to int.
  if (!(speed_knots >= 0 && speed_knots <= kHighestSpeedKnots)) return 0;
  const double factor = unit == SpeedUnit::kKmh ? kKmhPerKnot : kMphPerKnot;
  // Truncated, not rounded: 10 knots gives 18 km/h (18.52) or 11 mph (11.507).
  return static_cast<int>(speed_knots * factor);
}

PositionTexts PositionDisplayTexts(const GpsFix& fix, SpeedUnit unit) {
  // The same function makes the map's arguments, so the texts and the marker never disagree.
  std::vector<std::string> degrees = MovePosArguments(fix.latitude_nmea, fix.longitude_nmea);
  return PositionTexts{std::move(degrees[0]), std::move(degrees[1]),
                       Format("%3d", DisplayedSpeed(fix.speed_knots, unit))};
}

GSensorTexts GSensorDisplayTexts(const GSensorSample& sample) {
  return GSensorTexts{Format("X:%04d", CountInRange(sample.counts[2])),
                      Format("Y:%04d", CountInRange(sample.counts[1])),
                      Format("Z:%04d", CountInRange(sample.counts[0]))};
}

// Pads with spaces where the live texts pad with zeros, so a reset differs from a measured
// "X:0000".
GSensorTexts GSensorResetTexts() { return GSensorTexts{Format("X:%4d", 0), Format("Y:%4d", 0), Format("Z:%4d", 0)}; }

}  // namespace tarvix
