/*
 * Turns a drive's samples, whose times jump where recordings leave a gap, into slots whose index
 * runs in step with time. MakeDriveGraphTrack takes the median sample interval, walks the samples
 * once and puts default records into wide gaps. It pushes to the GPS, G-sensor and time lists
 * together, so that one index fits all three. The two lookups then work on the time list alone.
 */
#include "drive/drive_graph_track.h"

#include <algorithm>

namespace tarvix {
namespace {

// Most empty slots one gap may take: a gap of a minute at a thousand samples a second.
constexpr std::int64_t kMostEmptySlots = 60000;

// The middle of the intervals between the samples of one recording.
std::int64_t UsualIntervalMs(const std::vector<DriveSample>& samples) {
  std::vector<std::int64_t> steps;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Steps across a change of recording are left out, since they may be the very gaps to be
    // filled.
    if (samples[i].part == samples[i - 1].part && samples[i].drive_ms > samples[i - 1].drive_ms)
      steps.push_back(samples[i].drive_ms - samples[i - 1].drive_ms);
  }
  if (steps.empty()) return 0;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

}  // namespace

std::int32_t DriveGraphTrack::SlotAt(std::int64_t at_ms) const {
  if (drive_ms.empty()) return -1;
  // The binary search needs drive_ms in rising order.
  const auto after = std::upper_bound(drive_ms.begin(), drive_ms.end(), at_ms);
  return after == drive_ms.begin() ? 0 : static_cast<std::int32_t>(after - drive_ms.begin() - 1);
}

std::optional<std::int64_t> DriveGraphTrack::DriveTimeOfSlot(std::int64_t slot) const {
  if (slot < 0 || slot >= static_cast<std::int64_t>(drive_ms.size())) return std::nullopt;
  return drive_ms[static_cast<std::size_t>(slot)];
}

DriveGraphTrack MakeDriveGraphTrack(const std::vector<DriveSample>& samples) {
  auto telemetry = std::make_shared<TelemetryTrack>();
  telemetry->result = TelemetryReadResult::kRead;
  DriveGraphTrack out;
  const std::int64_t interval = UsualIntervalMs(samples);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i > 0 && interval > 0) {
      const std::int64_t from = samples[i - 1].drive_ms, gap = samples[i].drive_ms - from;
      if (gap * 2 > interval * 3) {
        // With an interval of 200 ms, a gap of 1000 ms gets 1000 / 200 - 1 = 4 empty slots, at
        // 200, 400, 600 and 800 ms after the earlier sample.
        const std::int64_t empty = std::min(gap / interval - 1, kMostEmptySlots);
        for (std::int64_t k = 1; k <= empty; ++k) {
          telemetry->gps.push_back(GpsRecord{});
          telemetry->gsensor.push_back(GSensorRecord{});
          // Multiplying before dividing spreads the remainder over the gap instead of piling it up
          // at its end.
          out.drive_ms.push_back(from + k * gap / (empty + 1));
        }
      }
    }
    telemetry->gps.push_back(samples[i].gps);
    telemetry->gsensor.push_back(samples[i].gsensor);
    out.drive_ms.push_back(samples[i].drive_ms);
  }
  if (!samples.empty()) telemetry->duration_ms = static_cast<std::int32_t>(samples.back().drive_ms);
  out.telemetry = std::move(telemetry);
  return out;
}

}  // namespace tarvix
