#pragma once
// Going from incident to incident: which one is next or previous from where playback stands, and where playback
// starts to show one, a few seconds before it, in whichever recording of its drive that moment lies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "incident/card_incidents.h"

namespace tarvix {

// Playback starts this long before an incident, for the user to see it coming.
constexpr std::int64_t kIncidentLeadMs = 3000;

// The incident to go to from the camera's clock `now_ms` (IncidentClockMs's scale) of the picture shown: the next
// (direction > 0) or previous one. Playback that just went to an incident stands kIncidentLeadMs before it, so
// "next" is one beyond that incident; "previous" is one already passed (the one just passed plays again, as a
// player's previous-track key starts the track again). Half a second absorbs the players' late reports of their
// time. Nothing past either end.
std::optional<std::size_t> IncidentToGoTo(const std::vector<CardIncident>& newest_first, std::int64_t now_ms,
                                          int direction);

// Where playback starts to show an incident.
struct IncidentStart {
  std::shared_ptr<const Drive> drive;  // null for a camera event in no drive (played on its own)
  std::int64_t drive_ms = 0;           // with a drive: the moment in it
  std::string path;                    // the recording that holds the moment
  std::int64_t recording_ms = 0;       // and the moment in it
};
// `lead_ms` before the incident, no earlier than its drive's (or its recording's) start; a moment in a gap between
// recordings goes to the next one's start.
IncidentStart StartBefore(const CardIncidents& card, const CardIncident& incident,
                          std::int64_t lead_ms = kIncidentLeadMs);

}  // namespace tarvix
