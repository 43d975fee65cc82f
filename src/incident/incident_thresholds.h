#pragma once
// The levels above which a manoeuvre counts as an incident, kept among the user's settings. The defaults are those
// fleet telematics use for passenger cars (see the drives note).
#include "settings/user_settings.h"

namespace tarvix {

struct IncidentThresholds {
  double hard_braking_g = 0.35;       // deceleration from the GPS speed, over one second
  double hard_acceleration_g = 0.30;  // acceleration from the GPS speed, over one second
  double impact_g = 1.5;              // G-sensor jolt against its level of the two seconds before
  double sharp_turn_g = 0.40;         // sideways acceleration from the positions' turning and the speed
};

// The settings keys: "incident.hard_braking_g", "incident.hard_acceleration_g", "incident.impact_g",
// "incident.sharp_turn_g".
extern const char* const kHardBrakingKey;
extern const char* const kHardAccelerationKey;
extern const char* const kImpactKey;
extern const char* const kSharpTurnKey;

// The thresholds the settings hold; a value that is missing, not a number or outside 0.05 to 20 g keeps its default.
IncidentThresholds ReadIncidentThresholds(const UserSettings& settings);
// Stores the thresholds in the settings (not yet saved).
void StoreIncidentThresholds(const IncidentThresholds& thresholds, UserSettings& settings);

}  // namespace tarvix
