#pragma once
// Telemetry of a whole drive with chosen incidents at chosen times (a hard brake, a jolt, a GPS gap...), and the
// truth of it: the incidents a detector should find, the distance driven and the speeds, all from the simulation's
// own values. Drive cards cut it into recordings.
#include <string>
#include <vector>

#include "recording_kit/drive_simulator.h"

namespace tarvix::kit {

enum class ScenarioEventKind {
  kHardBrake,         // 60 to 5 km/h in 3 s (0.52 g), then back to cruising speed gently
  kHardAcceleration,  // 60 to 100 km/h in 3 s (0.38 g), then gently back
  kGentleStop,        // to a standstill in 15 s (0.11 g), 5 s standing, 15 s back to speed
  kJolt,              // a 2.5 g knock for a fifth of a second, the speed unchanged
  kGpsGap,            // no fix for `seconds` while the car drives on
  kSharpTurn,         // 90 degrees in 4 s at cruising speed (0.67 g sideways)
};

struct ScenarioEvent {
  ScenarioEventKind kind;
  double at_seconds;
  double seconds = 10;  // how long a GPS gap lasts
};

// "brake", "accelerate", "gentle-stop", "jolt", "gps-gap", "turn"; false for any other name.
bool ParseScenarioEventKind(const std::string& name, ScenarioEventKind* out);

struct ScenarioOptions {
  double seconds = 60;
  double samples_per_second = 10;
  double cruise_kmh = 60;
  bool parked = false;  // standing still the whole time, the fix wandering a few metres
  // The camera mounted turned and tilted: its axes are not the car's, and gravity shows on all three.
  bool tilted_mounting = false;
  const Route* route = nullptr;  // null: "seoul"
  unsigned seed = 1;
  std::vector<ScenarioEvent> events;
};

// An incident the simulation made, as a detector should report it.
struct ScenarioIncident {
  std::string kind;  // "hard braking", "hard acceleration", "impact", "sharp turn"
  double at_seconds;
  double severity_g;
};

struct Scenario {
  std::vector<TelemetryPacket> samples;  // evenly spaced over the drive
  std::vector<ScenarioIncident> incidents;
  double distance_metres = 0;
  double top_kmh = 0;
  double average_kmh = 0;  // over the samples with a fix
};

Scenario SimulateScenario(const ScenarioOptions& options);

}  // namespace tarvix::kit
