#include "telemetry/telemetry_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/log_text.h"
#include "platform/ts_demuxer.h"

namespace tarvix {
namespace {

// Opens the recording, selects its program and calls `take(packet_bytes, demuxer)` for each telemetry packet
// of the right size until `take` returns false.
// A set `cancel` flag stops the scan between blocks of the file.
template <typename Take>
TelemetryReadResult ScanTelemetry(const std::string& path, std::int32_t* duration_ms,
                                  const std::atomic<bool>* cancel, Take take) {
  const auto cancelled = [&] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  if (cancelled()) return TelemetryReadResult::kCancelled;
  // Only when asked: by default a session's log names no recording it showed.
  const bool diagnostics = DiagnosticsWanted();
  if (diagnostics) std::fprintf(stderr, "Open File: \"%s\" \r\n", SafeLogText(path).c_str());
  TsDemuxer demuxer;
  demuxer.SetCancelFlag(cancel);
  if (!demuxer.Open(path)) {
    if (cancelled()) return TelemetryReadResult::kCancelled;
    if (diagnostics) std::fprintf(stderr, "Init Failed!\n");
    return TelemetryReadResult::kCannotOpen;
  }
  if (demuxer.Cancelled()) return TelemetryReadResult::kCancelled;
  if (duration_ms != nullptr) *duration_ms = demuxer.DurationMs();
  if (!demuxer.SelectDefaultProgram(StreamSelection::kTelemetryOnly)) {
    if (demuxer.Cancelled()) return TelemetryReadResult::kCancelled;
    (void)demuxer.LastError();
    return TelemetryReadResult::kNoProgram;
  }
  DemuxedPacket packet;
  while (demuxer.NextPacket(&packet)) {
    if (packet.stream_type != kTelemetryStreamType ||
        packet.length != static_cast<std::int32_t>(kTelemetryPacketSize))
      continue;
    if (!take(packet.payload, demuxer)) break;
  }
  return demuxer.Cancelled() ? TelemetryReadResult::kCancelled : TelemetryReadResult::kRead;
}

// How much of a file is read before the count of its samples is predicted.
constexpr std::uint64_t kEstimateAfter = 4 * 1024 * 1024;
// The most room made on a prediction (136 MB of records): a guess never reserves more than that.
constexpr std::uint64_t kMostReserved = 1 << 20;

// Makes room for as many samples as the part read so far predicts for the whole file (telemetry is spread
// evenly through a recording), so that a long track is not copied over and over while it grows. A wrong
// guess costs only speed: the arrays still grow as needed, and room left unused is given back at the end.
void ReserveForTheWholeFile(TelemetryTrack* track, std::uint64_t consumed, std::uint64_t file_size) {
  const std::uint64_t so_far = track->gps.size();
  if (so_far == 0 || consumed == 0) return;
  const double predicted = static_cast<double>(so_far) * static_cast<double>(file_size) / static_cast<double>(consumed);
  const auto expected = static_cast<std::uint64_t>(std::min(predicted * 1.05 + 16, static_cast<double>(kMostReserved)));
  track->gps.reserve(static_cast<std::size_t>(expected));
  track->gsensor.reserve(static_cast<std::size_t>(expected));
}

void GiveBackUnusedRoom(TelemetryTrack* track) {
  if (track->gps.capacity() - track->gps.size() > track->gps.capacity() / 4) {  // more than a quarter unused
    track->gps.shrink_to_fit();
    track->gsensor.shrink_to_fit();
  }
}

}  // namespace

std::int32_t ReadTelemetry(const std::string& path, GpsRecord* gps, GSensorRecord* gsensor,
                           std::int32_t* duration_ms, std::int32_t capacity) {
  const bool copying = gps != nullptr || gsensor != nullptr;
  const std::int32_t limit = copying ? capacity : std::numeric_limits<std::int32_t>::max();
  std::int32_t count = 0;
  if (limit <= 0) {
    // Nothing can be stored; still open the file for its messages and its length.
    ScanTelemetry(path, duration_ms, nullptr, [](const std::uint8_t*, const TsDemuxer&) { return false; });
    return 0;
  }
  ScanTelemetry(path, duration_ms, nullptr, [&](const std::uint8_t* bytes, const TsDemuxer&) {
    if (gps != nullptr) std::memcpy(&gps[count], bytes + offsetof(TelemetryPacket, gps), sizeof(GpsRecord));
    if (gsensor != nullptr) std::memcpy(&gsensor[count], bytes, sizeof(GSensorRecord));
    return ++count < limit;
  });
  return count;
}

TelemetryTrack LoadTelemetry(const std::string& path, const std::atomic<bool>* cancel,
                             const TelemetryProgress& progress) {
  TelemetryTrack track;
  bool reserved = false;
  std::uint64_t next_report = kProgressBytes;
  const auto keep = [&](const std::uint8_t* bytes, const TsDemuxer& demuxer) {
    if (progress && demuxer.BytesConsumed() >= next_report && demuxer.FileSize() > 0) {
      next_report = demuxer.BytesConsumed() + kProgressBytes;
      progress(track, std::min(1.0, static_cast<double>(demuxer.BytesConsumed()) /
                                        static_cast<double>(demuxer.FileSize())));
    }
    if (!reserved && demuxer.BytesConsumed() >= kEstimateAfter) {
      reserved = true;
      ReserveForTheWholeFile(&track, demuxer.BytesConsumed(), demuxer.FileSize());
    }
    TelemetryPacket packet;
    std::memcpy(&packet, bytes, sizeof packet);
    track.gps.push_back(packet.gps);
    track.gsensor.push_back(packet.gsensor);
    return track.gps.size() < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  };
  track.result = ScanTelemetry(path, &track.duration_ms, cancel, keep);
  if (track.result == TelemetryReadResult::kCancelled) {
    track = TelemetryTrack{};  // nothing of a cancelled read is kept
    track.result = TelemetryReadResult::kCancelled;
  }
  if (reserved) GiveBackUnusedRoom(&track);
  return track;
}

TelemetryReadResult ReadTelemetrySamples(const std::string& path, std::int32_t* duration_ms,
                                         const std::function<void(const TelemetryPacket&)>& take) {
  std::size_t count = 0;
  return ScanTelemetry(path, duration_ms, nullptr, [&](const std::uint8_t* bytes, const TsDemuxer&) {
    TelemetryPacket packet;
    std::memcpy(&packet, bytes, sizeof packet);
    take(packet);
    return ++count < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  });
}

}  // namespace tarvix
