/*
 * Negates the magnitude while it is still in NMEA form, so conversion to degrees must come
 * afterwards.
 */
#include "telemetry/nmea.h"

namespace tarvix {

double SignedLatitudeNmea(const GpsRecord& record) {
  return record.latitude_hemisphere == 'S' ? -record.latitude : record.latitude;
}

double SignedLongitudeNmea(const GpsRecord& record) {
  return record.longitude_hemisphere == 'W' ? -record.longitude : record.longitude;
}

}  // namespace tarvix
