/*
 * Groups a card's recordings into drives, then reads each drive's telemetry and adds the incidents
 * detected in it. Progress is reported after the grouping and again after each drive, with the
 * incidents sorted anew each time. A cancellation noticed between steps discards everything
 * gathered so far.
 */
#include "incident/card_incidents.h"

#include <algorithm>

#include "drive/card_drives.h"
#include "drive/drive_track.h"

namespace tarvix {
namespace {

// A null flag means the search cannot be cancelled.
bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

}  // namespace

std::int64_t IncidentClockMs(const Incident& incident) {
  return ClockSeconds(incident.recording_start) * 1000 + incident.recording_ms;
}

void SortNewestFirst(std::vector<CardIncident>& incidents) {
  std::stable_sort(incidents.begin(), incidents.end(), [](const CardIncident& a, const CardIncident& b) {
    return IncidentClockMs(a.incident) > IncidentClockMs(b.incident);
  });
}

CardIncidents FindCardIncidents(const std::string& card_root, const IncidentThresholds& thresholds,
                                const std::atomic<bool>* cancel, const CardIncidentsProgress& progress) {
  DriveGrouping grouping = ReadCardDrives(card_root, cancel);
  if (Cancelled(cancel)) return {};
  CardIncidents found;
  for (const Drive& drive : grouping.drives) found.drives.push_back(std::make_shared<const Drive>(drive));
  for (const CardRecording& event : grouping.loose_events)
    found.incidents.push_back({CameraEventIncident(event), std::nullopt});
  // A card without drives is already complete here, since the loop below will not run.
  found.complete = grouping.drives.empty();
  SortNewestFirst(found.incidents);
  if (progress) progress(found);
  // Counts down without the unsigned index passing zero: three drives give 2, 1, 0.
  for (std::size_t index = grouping.drives.size(); index-- > 0;) {
    Drive& drive = grouping.drives[index];
    const std::vector<DriveSample> track = ReadDriveTrack(drive, cancel);
    if (Cancelled(cancel)) return {};
    for (Incident& incident : DetectIncidents(drive, track, thresholds))
      found.incidents.push_back({std::move(incident), index});
    // Replaces the entry in place, so the indices stored in incidents stay valid, and results
    // handed out earlier keep their old Drive. The move must follow detection, which still uses
    // the drive.
    found.drives[index] = std::make_shared<const Drive>(std::move(drive));
    found.complete = index == 0;
    SortNewestFirst(found.incidents);
    if (progress) progress(found);
  }
  return found;
}

}  // namespace tarvix
