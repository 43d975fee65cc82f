#include "recording_kit/drive_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace tarvix::kit {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadiusMetres = 6371000.0;
constexpr double kStandardGravity = 9.80665;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

const Route kRoutes[] = {
    {"seoul", 37.343898, 127.105998, 35.0},
    {"buenos-aires", -34.603722, -58.381592, 250.0},
};

double DegreesToNmea(double degrees) {
  const double magnitude = std::fabs(degrees);
  const double whole = std::floor(magnitude);
  return whole * 100.0 + (magnitude - whole) * 60.0;
}

// Decelerations of a firm stop and of an emergency stop, in metres per second squared (0.76 g and
// 0.87 g). A short recording squeezes its stop into less time, which brakes harder still.
constexpr double kFirmBraking = 7.5;
constexpr double kEmergencyStop = 8.5;

// When the braking starts and how long it lasts, in seconds from the start of the recording.
struct Braking {
  double start;
  double seconds;
};

Braking BrakingOf(DriveProfile profile, double seconds, double cruise) {
  if (profile == DriveProfile::kEvent) return {0.45 * seconds, std::min(0.15 * seconds, cruise / kEmergencyStop)};
  return {0.55 * seconds, std::min(0.10 * seconds, 0.6 * cruise / kFirmBraking)};
}

// Speed in metres per second at t seconds into a recording of `seconds`.
double SpeedAt(DriveProfile profile, double t, double seconds, double cruise) {
  const Braking braking = BrakingOf(profile, seconds, cruise);
  const double braked = braking.start + braking.seconds;
  switch (profile) {
    case DriveProfile::kParking:
      return 0.0;
    case DriveProfile::kEvent:
      if (t < braking.start) return cruise;
      if (t < braked) return cruise * (braked - t) / braking.seconds;  // emergency stop
      return 0.0;
    case DriveProfile::kDrive:
    default:
      if (t < 0.35 * seconds) return cruise * (0.45 + 0.55 * t / (0.35 * seconds));  // speeding up
      if (t < braking.start) return cruise;
      if (t < braked) return cruise * (1.0 - 0.6 * (t - braking.start) / braking.seconds);  // firm braking
      return cruise * (0.4 + 0.3 * (t - braked) / (seconds - braked));
  }
}

}  // namespace

const Route* FindRoute(const std::string& name) {
  for (const Route& route : kRoutes)
    if (name == route.name) return &route;
  return nullptr;
}

bool ParseProfile(const std::string& name, DriveProfile* out) {
  if (name == "drive") *out = DriveProfile::kDrive;
  else if (name == "event") *out = DriveProfile::kEvent;
  else if (name == "parking") *out = DriveProfile::kParking;
  else return false;
  return true;
}

GpsRecord MakeGpsRecord(double latitude_degrees, double longitude_degrees, double speed_knots) {
  GpsRecord gps;
  std::memset(&gps, 0, sizeof gps);
  gps.latitude = DegreesToNmea(latitude_degrees);
  gps.longitude = DegreesToNmea(longitude_degrees);
  gps.speed_knots = speed_knots;
  gps.latitude_hemisphere = latitude_degrees < 0 ? 'S' : 'N';
  gps.longitude_hemisphere = longitude_degrees < 0 ? 'W' : 'E';
  return gps;
}

std::vector<TelemetryPacket> SimulateDrive(const DriveOptions& options) {
  const Route& route = options.route != nullptr ? *options.route : kRoutes[0];
  std::mt19937 random(options.seed);
  std::normal_distribution<double> noise(0.0, 0.015);
  const double cruise = 13.0 + 2.0 * (options.seed % 5);  // 47 to 76 km/h
  const auto count = static_cast<std::size_t>(std::max(0.0, std::floor(options.seconds * options.samples_per_second)));
  const double step = 1.0 / options.samples_per_second;

  std::vector<TelemetryPacket> packets(count);
  double latitude = route.latitude_degrees;
  double longitude = route.longitude_degrees;
  double heading = route.heading_degrees;
  const Braking braking = BrakingOf(options.profile, options.seconds, cruise);
  double previous_speed = SpeedAt(options.profile, 0.0, options.seconds, cruise);
  for (std::size_t i = 0; i < count; ++i) {
    const double f = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
    const double t = f * options.seconds;
    const double speed = SpeedAt(options.profile, t, options.seconds, cruise);
    const double along = speed * step;
    heading += options.profile == DriveProfile::kParking ? 0.0 : 8.0 * step * std::sin(6.0 * f);
    latitude += along * std::cos(heading * kPi / 180.0) / kEarthRadiusMetres * 180.0 / kPi;
    longitude += along * std::sin(heading * kPi / 180.0) /
                 (kEarthRadiusMetres * std::cos(latitude * kPi / 180.0)) * 180.0 / kPi;

    // Braking pushes forward (positive A0). The car pitching forward as the brakes bite shows as a
    // spike at the start of a firm stop; the stop of an event as a sharp peak in its middle.
    double longitudinal = -(speed - previous_speed) / step / kStandardGravity;
    if (options.profile == DriveProfile::kDrive && t >= braking.start && t < braking.start + 2 * step)
      longitudinal += 0.5;
    if (options.profile == DriveProfile::kEvent && std::fabs(t - braking.start - braking.seconds / 2) < 1.5 * step)
      longitudinal += 1.6;
    previous_speed = speed;

    TelemetryPacket& packet = packets[i];
    std::memset(&packet, 0, sizeof packet);
    const double moving = options.profile == DriveProfile::kParking ? 0.2 : 1.0;
    packet.gsensor.a0 = longitudinal + moving * noise(random);
    packet.gsensor.a1 = moving * (0.08 * std::sin(6.0 * f) + noise(random));
    packet.gsensor.a2 = moving * noise(random) * 2.0;
    packet.gps = MakeGpsRecord(latitude, longitude, speed / kMetresPerSecondPerKnot);
  }
  return packets;
}

}  // namespace tarvix::kit
