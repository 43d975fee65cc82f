#pragma once
// Adds the telemetry stream to a two-channel recording made by ffmpeg: rewrites the PMT to list
// it and interleaves one PES packet per sample in step with the front channel's time stamps.
#include <cstdint>
#include <string>
#include <vector>

#include "recording_kit/ts_builder.h"
#include "telemetry/telemetry_records.h"

namespace tarvix::kit {

constexpr std::uint16_t kFrontVideoPid = 1010;
constexpr std::uint16_t kRearVideoPid = 1011;
constexpr std::uint16_t kAudioPid = 1012;
constexpr std::uint16_t kTelemetryPid = 1013;

enum class Damage {
  kNone,
  kTelemetryPacket,  // one transport packet of a telemetry sample in the middle is lost
  kLostSync,         // a video packet in the middle is cut short, so readers must find the grid again
};

struct InsertOptions {
  std::uint16_t telemetry_pid = kTelemetryPid;
  double samples_per_second = 10.0;
  std::size_t max_payload_per_packet = kMaxPacketPayload;  // smaller values split each sample over packets
  bool odd_lengths = false;  // also write 135- and 137-byte packets that readers must skip
  Damage damage = Damage::kNone;
};

struct InsertResult {
  bool ok = false;
  std::string error;
  Bytes stream;
  std::vector<TelemetryPacket> expected;  // what a correct reader returns, in order
  std::size_t written_packets = 0;        // telemetry PES packets of 136 bytes written
  std::size_t odd_packets = 0;            // PES packets of other lengths written
  std::size_t lost_samples = 0;           // samples spoiled by the damage
};

InsertResult InsertTelemetry(const Bytes& source, const std::vector<TelemetryPacket>& samples,
                             const InsertOptions& options);

}  // namespace tarvix::kit
