#include "map/track_line.h"

#include <charconv>

#include "map/map_layout.h"
#include "telemetry/degrees_text.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

namespace {

// The number of a decimal text; 0 for anything else.
double NumberOf(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Longer than any count of samples a recording can hold, so a longer text cannot be one.
constexpr std::size_t kLongestIndexText = 9;

}  // namespace

int SpeedBand(double speed_knots) {
  const int kmh = DisplayedSpeed(speed_knots, SpeedUnit::kKmh);
  int band = 0;
  while (band < static_cast<int>(kSpeedBandLimitsKmh.size()) && kmh >= kSpeedBandLimitsKmh[band]) ++band;
  return band;
}

std::vector<TrackPoint> TrackPointsOf(const TelemetryTrack& track) {
  std::vector<TrackPoint> points;
  points.reserve(track.gps.size());
  for (std::size_t i = 0; i < track.gps.size(); ++i) {
    const GpsFix fix = FixOfRecord(track.gps[i]);
    // Exactly the texts move_pos would get for this sample: out of range becomes 0, which the page ignores.
    const std::vector<std::string> texts = MovePosArguments(fix.latitude_nmea, fix.longitude_nmea);
    const double latitude = NumberOf(texts[0]);
    const double longitude = NumberOf(texts[1]);
    if (latitude == 0 || longitude == 0) continue;
    points.push_back({static_cast<int>(i), latitude, longitude, SpeedBand(fix.speed_knots)});
  }
  return points;
}

std::string TrackPointsText(const std::vector<TrackPoint>& points) {
  std::string text = "[";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TrackPoint& p = points[i];
    if (i > 0) text += ',';
    text += '[' + FormatDegrees(p.latitude) + ',' + FormatDegrees(p.longitude) + ',' + std::to_string(p.sample) +
            ',' + std::to_string(p.speed_band) + ']';
  }
  return text + "]";
}

std::optional<int> SampleOfTrackMessage(const std::string& message, std::size_t sample_count) {
  if (message.empty() || message.size() > kLongestIndexText) return std::nullopt;
  long long index = 0;
  for (const char c : message) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  if (static_cast<unsigned long long>(index) >= sample_count) return std::nullopt;
  return static_cast<int>(index);
}

}  // namespace tarvix
