/*
 * Turns a drive's options into evenly spaced telemetry packets and the truth about them, in one
 * pass over the samples. For a sample, the event list is asked what is happening at that time, the
 * position is moved on, accelerations follow from the speed change and turn rate, and noise goes
 * on top. A sample builds on the position, heading and speed left by the one before, so the order
 * is fixed. Distance comes from the noiseless speeds, top and average speed from the stored GPS
 * records, and incidents from the event list rather than the samples.
 */
#include "recording_kit/drive_scenario.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace tarvix::kit {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadiusMetres = 6371008.8;
constexpr double kStandardGravity = 9.80665;
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;

// Regaining speed takes longer than losing it, which keeps the recovery near 0.16 g at a 60 km/h
// cruise, against 0.52 g for the brake itself.
constexpr double kBrakeSeconds = 3, kBrakeToKmh = 5, kBrakeRecoverySeconds = 10;
constexpr double kBoostSeconds = 3, kBoostKmh = 40, kBoostRecoverySeconds = 20;
constexpr double kStopSeconds = 15, kStandSeconds = 5;
constexpr double kTurnSeconds = 4, kTurnDegrees = 90;
constexpr double kJoltSeconds = 0.2, kJoltG = 2.5;

// Linear from `from` to `to` as t goes from 0 to `seconds`.
double Ramp(double from, double to, double t, double seconds) { return from + (to - from) * t / seconds; }

// Speed in km/h at t, and whether a turn is under way, from the event that covers t (events do not overlap).
double SpeedKmh(const ScenarioOptions& o, double t) {
  // Speed events have no effect on a parked car; a jolt still shows, because it is added to the G
  // values directly.
  if (o.parked) return 0;
  const double c = o.cruise_kmh;
  for (const ScenarioEvent& e : o.events) {
    const double s = t - e.at_seconds;
    if (s < 0) continue;
    switch (e.kind) {
      case ScenarioEventKind::kHardBrake:
        if (s < kBrakeSeconds) return Ramp(c, kBrakeToKmh, s, kBrakeSeconds);
        if (s < kBrakeSeconds + kBrakeRecoverySeconds) return Ramp(kBrakeToKmh, c, s - kBrakeSeconds, kBrakeRecoverySeconds);
        // This leaves only the switch, so a finished event does not hide a later one in the list.
        break;
      case ScenarioEventKind::kHardAcceleration:
        if (s < kBoostSeconds) return Ramp(c, c + kBoostKmh, s, kBoostSeconds);
        if (s < kBoostSeconds + kBoostRecoverySeconds)
          return Ramp(c + kBoostKmh, c, s - kBoostSeconds, kBoostRecoverySeconds);
        break;
      case ScenarioEventKind::kGentleStop:
        if (s < kStopSeconds) return Ramp(c, 0, s, kStopSeconds);
        if (s < kStopSeconds + kStandSeconds) return 0;
        // With a 60 km/h cruise, s = 27.5 is 7.5 s into pulling away and gives 30 km/h.
        if (s < 2 * kStopSeconds + kStandSeconds) return Ramp(0, c, s - kStopSeconds - kStandSeconds, kStopSeconds);
        break;
      default:
        break;
    }
  }
  return c;
}

// The interval includes its start and excludes its end. A GPS gap brings its own length, so
// `seconds_of_kind` is ignored for it.
bool During(const ScenarioOptions& o, ScenarioEventKind kind, double t, double seconds_of_kind) {
  for (const ScenarioEvent& e : o.events) {
    const double length = kind == ScenarioEventKind::kGpsGap ? e.seconds : seconds_of_kind;
    if (e.kind == kind && t >= e.at_seconds && t < e.at_seconds + length) return true;
  }
  return false;
}

// Severity in g without the shake noise, from the constants that shape the motion. Braking from 60
// km/h sheds 55 km/h, or 15.28 m/s, in 3 s: 5.09 m/s², 0.52 g. A turn is speed times turn rate at
// cruising speed, which holds only while no speed event overlaps it.
double SeverityOf(const ScenarioOptions& o, ScenarioEventKind kind) {
  switch (kind) {
    case ScenarioEventKind::kHardBrake: return (o.cruise_kmh - kBrakeToKmh) / 3.6 / kBrakeSeconds / kStandardGravity;
    case ScenarioEventKind::kHardAcceleration: return kBoostKmh / 3.6 / kBoostSeconds / kStandardGravity;
    case ScenarioEventKind::kSharpTurn:
      return o.cruise_kmh / 3.6 * (kTurnDegrees * kPi / 180 / kTurnSeconds) / kStandardGravity;
    case ScenarioEventKind::kJolt: return kJoltG;
    default: return 0;
  }
}

// Null means the kind is no incident, and SimulateScenario then leaves the event out of the truth.
const char* IncidentKindOf(ScenarioEventKind kind) {
  switch (kind) {
    case ScenarioEventKind::kHardBrake: return "hard braking";
    case ScenarioEventKind::kHardAcceleration: return "hard acceleration";
    case ScenarioEventKind::kSharpTurn: return "sharp turn";
    case ScenarioEventKind::kJolt: return "impact";
    default: return nullptr;
  }
}

// The car's (forward, left, up) acceleration in g as the camera's three axes see it: upright, or turned a quarter
// round and tilted by 30 degrees.
void Mount(bool tilted, double forward, double left, double up, double out[3]) {
  if (!tilted) {
    out[0] = forward, out[1] = left, out[2] = up;
    return;
  }
  // A rotation keeps the total: at rest with up = 1 the axes read 0, -0.5 and 0.87, still 1 g
  // together.
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  out[0] = left;
  out[1] = c * forward - s * up;
  out[2] = s * forward + c * up;
}

}  // namespace

bool ParseScenarioEventKind(const std::string& name, ScenarioEventKind* out) {
  if (name == "brake") *out = ScenarioEventKind::kHardBrake;
  else if (name == "accelerate") *out = ScenarioEventKind::kHardAcceleration;
  else if (name == "gentle-stop") *out = ScenarioEventKind::kGentleStop;
  else if (name == "jolt") *out = ScenarioEventKind::kJolt;
  else if (name == "gps-gap") *out = ScenarioEventKind::kGpsGap;
  else if (name == "turn") *out = ScenarioEventKind::kSharpTurn;
  else return false;
  return true;
}

Scenario SimulateScenario(const ScenarioOptions& o) {
  const Route& route = o.route != nullptr ? *o.route : *FindRoute("seoul");
  std::mt19937 random(o.seed);
  std::normal_distribution<double> unit(0.0, 1.0);
  // Rounded down, with the end itself left out: 60 s at 10 per second gives 600 samples, the last
  // at 59.9 s. A negative length gives none.
  const auto count = static_cast<std::size_t>(std::max(0.0, std::floor(o.seconds * o.samples_per_second)));
  const double step = 1.0 / o.samples_per_second;

  Scenario scenario;
  scenario.samples.resize(count);
  double latitude = route.latitude_degrees, longitude = route.longitude_degrees, heading = route.heading_degrees;
  double previous_speed = SpeedKmh(o, 0) / 3.6;
  double speed_sum = 0;
  std::size_t fixes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * step;
    const double speed = SpeedKmh(o, t) / 3.6;
    const bool turning = During(o, ScenarioEventKind::kSharpTurn, t, kTurnSeconds);
    const double turn_rate = turning ? kTurnDegrees / kTurnSeconds : 0.0;  // degrees per second
    if (i > 0) {
      // The car moves on from the previous sample at that sample's speed and heading.
      const double along = previous_speed * step;
      latitude += along * std::cos(heading * kPi / 180) / kEarthRadiusMetres * 180 / kPi;
      // A degree of longitude shrinks with the cosine of the latitude, so the same metres make
      // more degrees away from the equator.
      longitude += along * std::sin(heading * kPi / 180) / (kEarthRadiusMetres * std::cos(latitude * kPi / 180)) *
                   180 / kPi;
      // Distance also grows during a GPS gap. At a steady 60 km/h, 600 samples make 599 steps of
      // 1.67 m, 998 m in all.
      scenario.distance_metres += along;
    }
    // Applied after the move, so a turn bends the track from the next sample on: 2.25 degrees per
    // sample at 10 per second.
    heading += turn_rate * step;

    double forward = i > 0 ? (speed - previous_speed) / step / kStandardGravity : 0.0;
    double left = speed * turn_rate * kPi / 180 / kStandardGravity;
    double up = 0;
    const double shake = o.parked ? 0.003 : 0.02;
    forward += shake * unit(random);
    left += shake * unit(random);
    up += shake * unit(random);
    if (During(o, ScenarioEventKind::kJolt, t, kJoltSeconds)) {
      // The factors 0.6 and 0.8 form a unit vector: 1.5 g forward and 2 g left combine to the 2.5
      // g that SeverityOf reports.
      forward += 0.6 * kJoltG;
      left += 0.8 * kJoltG;
    }
    // Must stay ahead of the GPS-gap `continue`, or the first sample after a gap would take the
    // whole gap's speed change as one step.
    previous_speed = speed;

    TelemetryPacket& packet = scenario.samples[i];
    std::memset(&packet, 0, sizeof packet);
    double axes[3];
    // Upright values leave gravity out, so a car at rest reads near zero; the tilted camera gets 1
    // g upwards before the rotation.
    Mount(o.tilted_mounting, forward, left, o.tilted_mounting ? 1.0 + up : up, axes);
    packet.gsensor.a0 = axes[0];
    packet.gsensor.a1 = axes[1];
    packet.gsensor.a2 = axes[2];
    if (During(o, ScenarioEventKind::kGpsGap, t, 0)) continue;  // no fix: the record stays all zero
    // Receiver noise goes on copies, so it never builds up in the true track.
    double shown_latitude = latitude, shown_longitude = longitude, shown_kmh = speed * 3.6;
    if (o.parked) {
      // A standing receiver's fix wanders by a few metres and reports a little speed.
      shown_latitude += 2.5 * unit(random) / 111195.0;
      shown_longitude += 2.5 * unit(random) / (111195.0 * std::cos(latitude * kPi / 180));
      shown_kmh = std::fabs(0.5 * unit(random));
    } else {
      shown_kmh = std::max(0.0, shown_kmh + 0.2 * unit(random));
    }
    packet.gps = MakeGpsRecord(shown_latitude, shown_longitude, shown_kmh / 3.6 * kKnotsPerMetrePerSecond);
    // Taken back from the record's knots, noise included, so the truth agrees with what a reader
    // works out from the packets.
    scenario.top_kmh = std::max(scenario.top_kmh, packet.gps.speed_knots * 1.852);
    speed_sum += packet.gps.speed_knots * 1.852;
    ++fixes;
  }
  // Without a single fix the average stays 0 instead of dividing by zero.
  if (fixes > 0) scenario.average_kmh = speed_sum / static_cast<double>(fixes);
  for (const ScenarioEvent& e : o.events)
    if (const char* kind = IncidentKindOf(e.kind)) scenario.incidents.push_back({kind, e.at_seconds, SeverityOf(o, e.kind)});
  // Events may be listed in any order, while the truth promises incidents in time order.
  std::sort(scenario.incidents.begin(), scenario.incidents.end(),
            [](const ScenarioIncident& a, const ScenarioIncident& b) { return a.at_seconds < b.at_seconds; });
  return scenario;
}

}  // namespace tarvix::kit
