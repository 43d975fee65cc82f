#pragma once
// A drive's samples laid out evenly over the drive's time, for the views that place samples by their index (the
// G-sensor and speed graphs, the map's route): a gap between two recordings is filled with empty slots (no
// position, no speed, no G values) at the drive's sample interval, so a slot's index stays in step with time.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "drive/drive_track.h"
#include "telemetry/telemetry_reader.h"

namespace tarvix {

struct DriveGraphTrack {
  std::shared_ptr<const TelemetryTrack> telemetry;  // one GPS and one G-sensor record per slot
  std::vector<std::int64_t> drive_ms;               // the drive's time of each slot, rising
  // The slot shown at a moment of the drive: the last one at or before it (0 before the first); -1 without slots.
  std::int32_t SlotAt(std::int64_t drive_ms) const;
  // The moment of a slot; nothing for a slot that does not exist.
  std::optional<std::int64_t> DriveTimeOfSlot(std::int64_t slot) const;
};

// The slots of a drive's track (BuildDriveTrack's samples, in drive time order). A gap longer than one and a half
// of the drive's usual interval between samples gets empty slots at that interval.
DriveGraphTrack MakeDriveGraphTrack(const std::vector<DriveSample>& samples);

}  // namespace tarvix
