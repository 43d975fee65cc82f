#pragma once
// Where the vehicle is shown until a recording gives a fix, and where the map page first looks (NMEA form).

namespace tarvix {

inline constexpr double kStartLatitudeNmea = 3720.6339;
inline constexpr double kStartLongitudeNmea = 12706.3599;

}  // namespace tarvix
