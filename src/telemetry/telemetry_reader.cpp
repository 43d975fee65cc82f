#include "telemetry/telemetry_reader.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/ts_demuxer.h"

namespace tarvix {
namespace {

// Opens the recording, selects its program and calls `take(packet_bytes)` for each telemetry packet
// of the right size until `take` returns false.
template <typename Take>
TelemetryReadResult ScanTelemetry(const std::string& path, std::int32_t* duration_ms, Take take) {
  std::fprintf(stderr, "Open File: \"%s\" \r\n", path.c_str());
  TsDemuxer demuxer;
  if (!demuxer.Open(path)) {
    std::fprintf(stderr, "Init Failed!\n");
    return TelemetryReadResult::kCannotOpen;
  }
  if (duration_ms != nullptr) *duration_ms = demuxer.DurationMs();
  if (!demuxer.SelectDefaultProgram(StreamSelection::kTelemetryOnly)) {
    (void)demuxer.LastError();
    return TelemetryReadResult::kNoProgram;
  }
  DemuxedPacket packet;
  while (demuxer.NextPacket(&packet)) {
    if (packet.stream_type != kTelemetryStreamType ||
        packet.length != static_cast<std::int32_t>(kTelemetryPacketSize))
      continue;
    if (!take(packet.payload)) break;
  }
  demuxer.Close();
  return TelemetryReadResult::kRead;
}

}  // namespace

std::int32_t ReadTelemetry(const std::string& path, GpsRecord* gps, GSensorRecord* gsensor,
                           std::int32_t* duration_ms, std::int32_t capacity) {
  const bool copying = gps != nullptr || gsensor != nullptr;
  const std::int32_t limit = copying ? capacity : std::numeric_limits<std::int32_t>::max();
  std::int32_t count = 0;
  if (limit <= 0) {
    // Nothing can be stored; still open the file for its messages and its length.
    ScanTelemetry(path, duration_ms, [](const std::uint8_t*) { return false; });
    return 0;
  }
  ScanTelemetry(path, duration_ms, [&](const std::uint8_t* bytes) {
    if (gps != nullptr) std::memcpy(&gps[count], bytes + offsetof(TelemetryPacket, gps), sizeof(GpsRecord));
    if (gsensor != nullptr) std::memcpy(&gsensor[count], bytes, sizeof(GSensorRecord));
    return ++count < limit;
  });
  return count;
}

TelemetryTrack LoadTelemetry(const std::string& path) {
  TelemetryTrack track;
  track.result = ScanTelemetry(path, &track.duration_ms, [&](const std::uint8_t* bytes) {
    TelemetryPacket packet;
    std::memcpy(&packet, bytes, sizeof packet);
    track.gps.push_back(packet.gps);
    track.gsensor.push_back(packet.gsensor);
    return track.gps.size() < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  });
  return track;
}

}  // namespace tarvix
