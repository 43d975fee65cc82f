#pragma once
// Telemetry of a plausible drive: a GPS track whose speed changes, and G-sensor values that
// follow the speed changes, with a sharp spike when the driver brakes hard.
#include <string>
#include <vector>

#include "telemetry/telemetry_records.h"

namespace tarvix::kit {

enum class DriveProfile {
  kDrive,    // speeds up, cruises, brakes firmly (about 0.75 g, a spike as the brakes bite), speeds up again
  kEvent,    // cruising, then an emergency stop (about 0.85 g) with a large spike
  kParking,  // standing still with the engine off
};

struct Route {
  const char* name;
  double latitude_degrees;   // signed: south negative
  double longitude_degrees;  // signed: west negative
  double heading_degrees;
};

// The routes the maker knows, by name: "seoul" (north and east) and "buenos-aires" (south and west).
const Route* FindRoute(const std::string& name);
bool ParseProfile(const std::string& name, DriveProfile* out);

struct DriveOptions {
  DriveProfile profile = DriveProfile::kDrive;
  const Route* route = nullptr;  // null: "seoul"
  double seconds = 4.0;
  double samples_per_second = 10.0;
  unsigned seed = 1;  // varies speeds and noise between recordings
};

// One telemetry packet per sample, evenly spaced over the recording.
std::vector<TelemetryPacket> SimulateDrive(const DriveOptions& options);

// A GPS record for a signed position in degrees, in the camera's NMEA magnitude-and-letter form.
GpsRecord MakeGpsRecord(double latitude_degrees, double longitude_degrees, double speed_knots);

}  // namespace tarvix::kit
