#include "incident/incident_steps.h"

#include <algorithm>

namespace tarvix {
namespace {

constexpr std::int64_t kReportSlackMs = 500;

}  // namespace

std::optional<std::size_t> IncidentToGoTo(const std::vector<CardIncident>& newest_first, std::int64_t now_ms,
                                          int direction) {
  const std::int64_t landed_before = now_ms + kIncidentLeadMs;
  if (direction > 0) {
    // Newest first: the oldest incident beyond the mark is the last one from the front that is.
    for (std::size_t i = newest_first.size(); i-- > 0;) {
      if (IncidentClockMs(newest_first[i].incident) > landed_before + kReportSlackMs) return i;
    }
    return std::nullopt;
  }
  for (std::size_t i = 0; i < newest_first.size(); ++i) {
    if (IncidentClockMs(newest_first[i].incident) < now_ms - kReportSlackMs) return i;
  }
  return std::nullopt;
}

IncidentStart StartBefore(const CardIncidents& card, const CardIncident& incident, std::int64_t lead_ms) {
  IncidentStart start;
  if (incident.drive && *incident.drive < card.drives.size() && incident.incident.drive_ms) {
    start.drive = card.drives[*incident.drive];
    start.drive_ms = std::max<std::int64_t>(0, *incident.incident.drive_ms - lead_ms);
    if (const std::optional<DrivePlace> place = PlaceInDriveOrNext(*start.drive, start.drive_ms)) {
      start.path = start.drive->parts[place->part].path;
      start.recording_ms = place->time_ms;
      // A moment in a gap plays from where the next recording begins.
      start.drive_ms = DriveTimeOf(*start.drive, *place);
      return start;
    }
  }
  // On its own: within the incident's recording.
  start.drive = nullptr;
  start.drive_ms = 0;
  start.path = incident.incident.recording;
  start.recording_ms = std::max<std::int64_t>(0, incident.incident.recording_ms - lead_ms);
  return start;
}

}  // namespace tarvix
