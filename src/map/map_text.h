#pragma once
// Number texts for the map page and its script calls, the same in every locale.
#include <string>

namespace tarvix {

// `value` with six decimal places and a point, as "%f" prints it in the C locale (e.g. -37.343898).
std::string FormatDegrees(double value);

// Decimal degrees of a signed NMEA value (ddmm.mmmm or dddmm.mmmm): whole degrees are the value truncated toward
// zero and divided by 100 toward zero; the rest is minutes. 3720.6339 gives 37.3438983...
double NmeaToDegrees(double nmea);

}  // namespace tarvix
