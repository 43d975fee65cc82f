#pragma once
// The texts of a drive's row in the drive list: its start, its length and, once measured, its distance and top
// speed in the unit the speed is shown in.
#include <cstdint>
#include <optional>
#include <string>

#include "drive/drive.h"
#include "drive/drive_track.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

// "2015-05-21 13:09": the camera's clock at the drive's start, to the minute.
std::string DriveStartText(const Drive& drive);
// "4:05" under an hour, "1:02:03" from an hour on (whole seconds, cut).
std::string DriveDurationText(std::int64_t duration_ms);
// "12.3 km" or "7.6 mi" to a tenth; "…" while the drive is not measured yet.
std::string DriveDistanceText(const std::optional<DriveFigures>& figures, SpeedUnit unit);
// "98 km/h" or "61 mph", cut to a whole number; "…" while not measured, "-" for a drive without a speed.
std::string DriveTopSpeedText(const std::optional<DriveFigures>& figures, SpeedUnit unit);

inline constexpr double kKmPerMile = 1.609344;

}  // namespace tarvix
