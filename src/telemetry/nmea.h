#pragma once
// GPS values of a telemetry record: hemispheres applied, knots converted. The NMEA-to-degrees rule
// itself (NmeaToDegrees) is shared with the map page's texts (degrees_text.h).
#include "telemetry/degrees_text.h"
#include "telemetry/telemetry_records.h"

namespace tarvix {

constexpr double kKmhPerKnot = 1.852;
constexpr double kMphPerKnot = 1.1507;

// The record's latitude and longitude in signed NMEA form: 'S' and 'W' make them negative;
// any other letter leaves them positive.
double SignedLatitudeNmea(const GpsRecord& record);
double SignedLongitudeNmea(const GpsRecord& record);

}  // namespace tarvix
