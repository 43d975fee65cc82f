#pragma once
// The records of one telemetry sample as the camera stores them in a recording's telemetry
// stream: a 48-byte G-sensor record followed by an 88-byte GPS record, little-endian doubles.
#include <cstddef>
#include <cstdint>

namespace tarvix {

// The records are copied byte for byte out of the stream, so the host must store doubles the same way.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "telemetry records are little-endian");

struct GSensorRecord {
  double a0;  // acceleration values in g
  double a1;
  double a2;
  std::uint8_t unused[24];
};

struct GpsRecord {
  double latitude;   // magnitude in NMEA form ddmm.mmmm
  double longitude;  // magnitude in NMEA form dddmm.mmmm
  std::uint8_t unused1[8];
  double speed_knots;  // speed over ground
  std::uint8_t unused2[12];
  char latitude_hemisphere;   // 'N' or 'S'
  char longitude_hemisphere;  // 'E' or 'W'
  std::uint8_t unused3[42];
};

struct TelemetryPacket {
  GSensorRecord gsensor;
  GpsRecord gps;
};

static_assert(sizeof(GSensorRecord) == 48);
static_assert(offsetof(GSensorRecord, a2) == 16);
static_assert(sizeof(GpsRecord) == 88);
static_assert(offsetof(GpsRecord, speed_knots) == 24);
static_assert(offsetof(GpsRecord, latitude_hemisphere) == 44);
static_assert(offsetof(GpsRecord, longitude_hemisphere) == 45);
static_assert(sizeof(TelemetryPacket) == 136);
static_assert(offsetof(TelemetryPacket, gps) == 48);

constexpr std::size_t kTelemetryPacketSize = sizeof(TelemetryPacket);

}  // namespace tarvix
