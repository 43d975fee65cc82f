#pragma once
// The telemetry of a whole drive as one sequence of samples with their times in the drive and in their recording,
// and the figures of a drive taken from it: distance from the positions, top and average speed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "drive/drive.h"
#include "telemetry/telemetry_reader.h"

namespace tarvix {

struct DriveSample {
  std::int64_t drive_ms = 0;
  std::size_t part = 0;
  std::int64_t recording_ms = 0;
  GpsRecord gps;
  GSensorRecord gsensor;
};

// A GPS position in signed decimal degrees, when the record holds one: a latitude within ±90°, a longitude within
// ±180° (the display's range rule), and not exactly 0, 0, which is what a camera without a fix writes.
struct Position {
  double latitude = 0;
  double longitude = 0;
};
std::optional<Position> PositionOf(const GpsRecord& record);
// The record's speed in km/h, when it has a position and its speed is within the display's range (0 to 300 knots).
std::optional<double> SpeedKmhOf(const GpsRecord& record);
// Great-circle distance in metres.
double DistanceMetres(const Position& a, const Position& b);

// The samples of every recording of the drive in drive time. `tracks[i]` is the telemetry of `drive.parts[i]`
// (fewer tracks leave the last recordings without samples). A sample's time in its recording follows the even
// spread of the samples over the recording's length (SampleTimeMs); samples a later recording overlaps are left
// out, as PlaceInDrive gives that moment to the later recording.
std::vector<DriveSample> BuildDriveTrack(const Drive& drive, const std::vector<TelemetryTrack>& tracks);
// Reads every recording's telemetry and builds the drive's track. The lengths grouping left unread are taken from
// the telemetry read (the same time-stamp rule). A cancel flag set by another thread stops it (the track is then
// empty).
std::vector<DriveSample> ReadDriveTrack(Drive& drive, const std::atomic<bool>* cancel = nullptr);

struct DriveFigures {
  std::int64_t duration_ms = 0;
  double distance_km = 0;
  std::optional<double> top_kmh;      // none without a single speed
  std::optional<double> average_kmh;  // the mean of the speeds (the samples are evenly spaced in time)
};

// The figures of a drive. The distance sums the steps between consecutive positions, leaving out steps while the
// car stands (both speeds under 2 km/h, where only the fix wanders) and jumps no car makes (faster than 300 km/h).
DriveFigures MeasureDrive(const Drive& drive, const std::vector<DriveSample>& track);

}  // namespace tarvix
