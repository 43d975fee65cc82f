#pragma once
// Conversions of GPS values: NMEA degrees-and-minutes to decimal degrees, hemispheres, knots.
#include "telemetry/telemetry_records.h"

namespace tarvix {

constexpr double kKmhPerKnot = 1.852;
constexpr double kMphPerKnot = 1.1507;

// ddmm.mmmm (or dddmm.mmmm) to degrees: whole degrees are the value's integer part divided by 100
// (both truncated toward zero), the rest are minutes. 3720.6339 gives 37.343898; signs carry through.
double NmeaToDegrees(double nmea);

// The record's latitude and longitude in signed NMEA form: 'S' and 'W' make them negative.
double SignedLatitudeNmea(const GpsRecord& record);
double SignedLongitudeNmea(const GpsRecord& record);

}  // namespace tarvix
