/*
 * Carries the four levels between the settings' texts and the thresholds struct, one key for each.
 * Reading starts from the struct's defaults and replaces a level once its text has passed the
 * checks, so one bad entry leaves the other three unaffected. Writing puts out all four.
 */
#include "incident/incident_thresholds.h"

#include <charconv>
#include <string>

namespace tarvix {

const char* const kHardBrakingKey = "incident.hard_braking_g";
const char* const kHardAccelerationKey = "incident.hard_acceleration_g";
const char* const kImpactKey = "incident.impact_g";
const char* const kSharpTurnKey = "incident.sharp_turn_g";

namespace {

// Both ends are accepted. A NaN, which from_chars can parse, fails both comparisons and so leaves
// the default.
constexpr double kLowest = 0.05, kHighest = 20.0;

void ReadLevel(const UserSettings& settings, const char* key, double* level) {
  const std::optional<std::string> text = settings.Get(key);
  if (!text) return;
  double value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  // The whole text must be the number: "0.5g" parses as 0.5 but stops at the "g", before the end,
  // and is ignored.
  if (error == std::errc() && stop == end && value >= kLowest && value <= kHighest) *level = value;
}

void StoreLevel(UserSettings& settings, const char* key, double level) {
  // Shortest text that reads back the same, with a point whatever the locale.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, level);
  // to_chars writes no terminating zero, so the string is cut at the returned pointer.
  settings.Set(key, std::string(text, result.ptr));
}

}  // namespace

IncidentThresholds ReadIncidentThresholds(const UserSettings& settings) {
  IncidentThresholds thresholds;
  ReadLevel(settings, kHardBrakingKey, &thresholds.hard_braking_g);
  ReadLevel(settings, kHardAccelerationKey, &thresholds.hard_acceleration_g);
  ReadLevel(settings, kImpactKey, &thresholds.impact_g);
  ReadLevel(settings, kSharpTurnKey, &thresholds.sharp_turn_g);
  return thresholds;
}

void StoreIncidentThresholds(const IncidentThresholds& thresholds, UserSettings& settings) {
  StoreLevel(settings, kHardBrakingKey, thresholds.hard_braking_g);
  StoreLevel(settings, kHardAccelerationKey, thresholds.hard_acceleration_g);
  StoreLevel(settings, kImpactKey, thresholds.impact_g);
  StoreLevel(settings, kSharpTurnKey, thresholds.sharp_turn_g);
}

}  // namespace tarvix
