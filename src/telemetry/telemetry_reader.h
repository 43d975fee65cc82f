#pragma once
// Reads every telemetry sample of a recording through the transport stream demultiplexer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "telemetry/telemetry_records.h"

namespace tarvix {

// Counts the telemetry packets of the recording at `path` and copies their records, in stream
// order, into the arrays the caller gives (either may be null: those records are then only counted).
// Writes "Open File: "<path>" \r\n" to standard error before opening, and "Init Failed!\n" when the
// file cannot be opened. `duration_ms` (may be null) receives the recording's length as soon as the
// file is open. When an array is given, at most `capacity` packets are read, so a file that grew
// since it was counted cannot overrun the arrays. Returns the number of packets read; 0 on any
// failure, and for a recording without telemetry.
std::int32_t ReadTelemetry(const std::string& path, GpsRecord* gps, GSensorRecord* gsensor,
                           std::int32_t* duration_ms, std::int32_t capacity);

enum class TelemetryReadResult {
  kRead,        // the recording was read; it may hold no samples
  kCannotOpen,  // missing, unreadable, or not a transport stream
  kNoProgram,   // a transport stream without a program to read
  kCancelled,   // stopped by the caller's cancel flag; nothing was kept
};

// Everything a player keeps of a recording's telemetry: sample i of both arrays belongs together.
struct TelemetryTrack {
  TelemetryReadResult result = TelemetryReadResult::kCannotOpen;
  std::int32_t duration_ms = 0;
  std::vector<GpsRecord> gps;
  std::vector<GSensorRecord> gsensor;
};

// Reads a recording's telemetry in one pass (same rules and messages as ReadTelemetry). Another thread may set
// `cancel` to stop the read: the flag is looked at between blocks of the file, and a stopped read returns at
// once with the result kCancelled and nothing else (no samples, no duration). A flag set before the call stops
// it before anything is opened or written.
// `progress`, when given, is told what was read so far and the share of the file read (0 to 1) after every
// kProgressBytes of the file, on the reading thread.
using TelemetryProgress = std::function<void(const TelemetryTrack& so_far, double share_read)>;
inline constexpr std::uint64_t kProgressBytes = 16 * 1024 * 1024;
TelemetryTrack LoadTelemetry(const std::string& path, const std::atomic<bool>* cancel = nullptr,
                             const TelemetryProgress& progress = {});

// Reads a recording's telemetry in one pass and hands each sample to `take`, in stream order, keeping none
// (same rules and messages as ReadTelemetry).
TelemetryReadResult ReadTelemetrySamples(const std::string& path, std::int32_t* duration_ms,
                                         const std::function<void(const TelemetryPacket&)>& take);

}  // namespace tarvix
