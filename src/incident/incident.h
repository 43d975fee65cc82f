#pragma once
// Incidents of a drive: hard braking and hard acceleration from the GPS speed, impacts from the G-sensor, sharp
// turns from the positions, and the camera's own event recordings. Detection is a pure function of a drive's track.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drive/drive.h"
#include "drive/drive_track.h"
#include "incident/incident_thresholds.h"

namespace tarvix {

enum class IncidentKind { kHardBraking, kHardAcceleration, kImpact, kSharpTurn, kCameraEvent };

// "hard braking", "hard acceleration", "impact", "sharp turn", "camera event" (in English, as scripts read it;
// Tr() gives the user's words).
const char* IncidentKindText(IncidentKind kind);

struct Incident {
  IncidentKind kind = IncidentKind::kCameraEvent;
  std::optional<std::int64_t> drive_ms;  // none for a camera event outside every drive
  std::string recording;                 // the recording that holds the moment (for a camera event, its own)
  RecordingClock recording_start;        // that recording's start, from its name
  std::int64_t recording_ms = 0;
  // Peak deceleration or acceleration, peak sideways acceleration or peak jolt, in g; none for a camera event.
  std::optional<double> severity_g;
  std::optional<Position> position;
};

// The camera's clock at the incident, to a tenth of a second: "2015-05-21 13:09:15.3".
std::string IncidentClockText(const Incident& incident);

// The incidents of a drive, in drive time: those its track shows, by the thresholds, and its event recordings.
// Noise, gaps in the fix or between recordings, and a standing car give none.
std::vector<Incident> DetectIncidents(const Drive& drive, const std::vector<DriveSample>& track,
                                      const IncidentThresholds& thresholds);

// An event recording that began during no drive, as an incident of its own.
Incident CameraEventIncident(const CardRecording& event);

}  // namespace tarvix
