#include "telemetry/nmea.h"

#include <cmath>

namespace tarvix {

double NmeaToDegrees(double nmea) {
  // Done in floating point so that values far outside any integer type (or NaN) stay defined.
  const double degrees = std::trunc(std::trunc(nmea) / 100.0);
  return degrees + (nmea - 100.0 * degrees) / 60.0;
}

double SignedLatitudeNmea(const GpsRecord& record) {
  return record.latitude_hemisphere == 'S' ? -record.latitude : record.latitude;
}

double SignedLongitudeNmea(const GpsRecord& record) {
  return record.longitude_hemisphere == 'W' ? -record.longitude : record.longitude;
}

}  // namespace tarvix
