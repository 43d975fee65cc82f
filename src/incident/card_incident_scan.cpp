/*
 * Runs one card scan at a time on a worker thread and hands each result to the callback as a copy
 * of its own, which the scan does not alter afterwards.
 */
#include "incident/card_incident_scan.h"

#include <utility>

#include "platform/background_io.h"

namespace tarvix {

CardIncidentScan::~CardIncidentScan() { Cancel(); }

// It waits for the thread, so it must not be called from the callback: the thread would be joining
// itself.
void CardIncidentScan::Cancel() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

void CardIncidentScan::Start(const std::string& card_root, const IncidentThresholds& thresholds, Found found) {
  Cancel();
  // Cleared only after the join, or the old scan could miss its cancellation.
  cancel_ = false;
  running_ = true;
  thread_ = std::thread([this, card_root, thresholds, found = std::move(found)] {
    // Playback's reads come first; the scan takes what the disk and processors leave.
    LowerThisThreadsDiskPriority();
    LowerThisThreadsProcessorPriority();
    FindCardIncidents(card_root, thresholds, &cancel_, [&](const CardIncidents& so_far) {
      if (cancel_) return;
      if (so_far.complete) running_ = false;
      found(std::make_shared<const CardIncidents>(so_far));
    });
  });
}

}  // namespace tarvix
