#pragma once
// Finding a card's incidents on a thread of its own, at the lowest disk and processor priority, so that the window
// and playback go on while the whole card's telemetry is read.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "incident/card_incidents.h"

namespace tarvix {

class CardIncidentScan {
 public:
  // Told on the scan's thread with what was found so far, after grouping and after each drive, the last time with
  // `complete` set (never for a scan cancelled or replaced).
  using Found = std::function<void(std::shared_ptr<const CardIncidents> found)>;

  CardIncidentScan() = default;
  // Cancels a scan in progress and waits for it.
  ~CardIncidentScan();
  CardIncidentScan(const CardIncidentScan&) = delete;
  CardIncidentScan& operator=(const CardIncidentScan&) = delete;

  // Starts scanning the card (a scan in progress is cancelled first).
  void Start(const std::string& card_root, const IncidentThresholds& thresholds, Found found);
  void Cancel();
  bool IsRunning() const { return running_; }

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> running_{false};
};

}  // namespace tarvix
