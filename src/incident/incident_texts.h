#pragma once
// How an incident is named to the user: its severity, its place and the one-line tip the markers show.
#include <string>
#include <vector>

#include "incident/incident.h"

namespace tarvix {

// "0.52 g"; empty for a camera event, which has no severity.
std::string IncidentSeverityText(const Incident& incident);
// "37.56650, 126.97800"; empty without a position.
std::string IncidentPlaceText(const Incident& incident);
// "hard braking, 2015-05-21 13:00:30.2, 0.52 g" (a camera event without the severity), the kind in the user's
// words.
std::string IncidentTipText(const Incident& incident);

// Incidents for the map page: a JSON array of [latitude, longitude, kind, tip], kind as IncidentKind's number;
// those without a position are left out.
std::string IncidentMapText(const std::vector<const Incident*>& incidents);

}  // namespace tarvix
