#pragma once
// The whole drive of a recording as the map draws it: one point per telemetry sample with a usable position, each
// with the band of its speed that colours the line from it to the next point; and the sample the page reports when
// the user clicks the line.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

struct TelemetryTrack;

struct TrackPoint {
  int sample = 0;  // index into the recording's telemetry
  double latitude = 0;   // decimal degrees
  double longitude = 0;
  int speed_band = 0;
};

// Upper limits of the speed bands in km/h (as the speed text shows it): band 0 is below 30 km/h, band 4 from 120.
inline constexpr std::array<int, 4> kSpeedBandLimitsKmh{30, 60, 90, 120};
// The line colour of each band, slow to fast: blue, green, yellow, orange, red.
inline constexpr std::array<const char*, 5> kSpeedBandColours{"#2c7bb6", "#1a9641", "#e6c619", "#f07c1e", "#d7191c"};

int SpeedBand(double speed_knots);

// The samples whose position is in range and not zero (the map page ignores zero positions), in order.
std::vector<TrackPoint> TrackPointsOf(const TelemetryTrack& track);

// The points as the page's show_track takes them: a JSON array of [latitude, longitude, sample, band] with six
// decimals, e.g. [[37.343898,127.105998,0,1]].
std::string TrackPointsText(const std::vector<TrackPoint>& points);

// The sample of a click message of the page: a plain decimal index below `sample_count`; nothing for any other text.
std::optional<int> SampleOfTrackMessage(const std::string& message, std::size_t sample_count);

}  // namespace tarvix
