#pragma once
// Small transport streams built byte by byte for demultiplexer and reader tests: one program with a
// video stream and the telemetry stream, written in whatever order and shape a test needs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "recording_kit/ts_builder.h"
#include "support/temp_dir.h"
#include "telemetry/telemetry_records.h"

namespace tarvix::test {

constexpr std::uint16_t kTestPmtPid = 0x100;
constexpr std::uint16_t kTestVideoPid = 0x101;
constexpr std::uint16_t kTestTelemetryPid = 0x102;

// A sample whose values all derive from `i`, so order and identity can be checked.
TelemetryPacket NumberedSample(int i);

class SyntheticStream {
 public:
  // PAT and PMT of program 1: H.264 video and the telemetry stream (or no telemetry stream).
  void WriteTables(bool with_telemetry = true, std::uint16_t telemetry_pid = kTestTelemetryPid);
  void WriteSample(const TelemetryPacket& sample, std::uint64_t pts,
                   std::size_t max_payload = kit::kMaxPacketPayload, std::uint16_t pid = kTestTelemetryPid);
  // A private packet of any payload size on the telemetry PID.
  void WritePrivate(std::size_t payload_size, std::uint64_t pts);
  // A video PES packet of `size` bytes, announcing no length as video streams do.
  void WriteVideo(std::size_t size, std::uint64_t pts);

  std::filesystem::path Save(const TempDir& dir, const std::string& name = "stream.ts") const;

  kit::Bytes bytes;
  kit::TsWriter writer{&bytes};
};

}  // namespace tarvix::test
