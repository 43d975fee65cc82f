#pragma once
// Telemetry records with chosen values for the display tests; every other byte is zero.
#include <cstring>

#include "telemetry/telemetry_records.h"

namespace tarvix::test {

inline GpsRecord Gps(double latitude, double longitude, double knots, char ns = 'N', char ew = 'E') {
  GpsRecord gps;
  std::memset(&gps, 0, sizeof gps);
  gps.latitude = latitude;
  gps.longitude = longitude;
  gps.speed_knots = knots;
  gps.latitude_hemisphere = ns;
  gps.longitude_hemisphere = ew;
  return gps;
}

inline GSensorRecord GSensor(double a0, double a1, double a2) {
  GSensorRecord record;
  std::memset(&record, 0, sizeof record);
  record.a0 = a0;
  record.a1 = a1;
  record.a2 = a2;
  return record;
}

}  // namespace tarvix::test
