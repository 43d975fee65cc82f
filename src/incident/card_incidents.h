#pragma once
// Every incident of a memory card: the drives found on it, the incidents of each from its telemetry and the
// camera's event recordings, newest first. Reads the whole card's telemetry, so it runs off the GUI thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drive/drive.h"
#include "incident/incident.h"

namespace tarvix {

struct CardIncident {
  Incident incident;
  // Index into CardIncidents::drives; none for a camera event that began during no drive.
  std::optional<std::size_t> drive;
};

// The camera's clock at the incident in milliseconds (ClockSeconds), to order and compare moments across
// recordings and drives.
std::int64_t IncidentClockMs(const Incident& incident);

struct CardIncidents {
  std::vector<std::shared_ptr<const Drive>> drives;  // in time order; lengths read once its telemetry was
  std::vector<CardIncident> incidents;               // newest first
  // False while drives remain whose telemetry was not read yet.
  bool complete = true;
};

// Told what was found so far: after grouping, and after each drive's telemetry.
using CardIncidentsProgress = std::function<void(const CardIncidents& so_far)>;

// Puts incidents newest first; incidents of one moment keep their order.
void SortNewestFirst(std::vector<CardIncident>& incidents);

// The card's drives and incidents. The newest drives are read first, since their incidents are the ones a user
// who just took the card out of the camera looks for; `progress` is told each step. A cancel flag set by another
// thread stops it; what it returns then is empty.
CardIncidents FindCardIncidents(const std::string& card_root, const IncidentThresholds& thresholds,
                                const std::atomic<bool>* cancel = nullptr, const CardIncidentsProgress& progress = {});

}  // namespace tarvix
