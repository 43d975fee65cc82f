#pragma once
// Degrees from the camera's NMEA values, and their texts for the display and the map page, the same in every locale.
#include <string>
#include <vector>

namespace tarvix {

// `value` with six decimal places and a point, as "%f" prints it in the C locale (e.g. -37.343898).
std::string FormatDegrees(double value);

// Decimal degrees of a signed NMEA value (ddmm.mmmm or dddmm.mmmm): whole degrees are the value truncated toward
// zero and divided by 100 toward zero; the rest is minutes. 3720.6339 gives 37.3438983...
double NmeaToDegrees(double nmea);

// Arguments of move_pos for a position in NMEA form: a latitude beyond ±9000 or a longitude beyond ±18000 (or not
// a number at all) becomes 0; each is converted to degrees and written with six decimals. The page ignores a call in
// which either reads as zero.
std::vector<std::string> MovePosArguments(double latitude_nmea, double longitude_nmea);

}  // namespace tarvix
