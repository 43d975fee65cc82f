// libFuzzer target: any bytes as a recording, through the packet reader, the demultiplexer and the telemetry
// reader. The input is written to a file because they read files; small read blocks make even short inputs
// cross block boundaries. Run it with -close_fd_mask=2: the reader's diagnostic lines on standard error would
// flood the fuzzer's output. Besides the sanitizers it checks:
// - the packets read do not depend on the block size or on how much of the file's start is kept;
// - reading the telemetry never holds more than its documented limit;
// - the two-pass read, the one-pass read and the sample-by-sample read find the same samples;
// - a recording's length from its ends is that of all its time stamps when the file fits in one window.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ts_demuxer.h"
#include "platform/ts_packet_reader.h"
#include "platform/ts_timestamps.h"
#include "telemetry/telemetry_reader.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/tarvix-fuzz-" + std::to_string(::getpid()) + ".ts";
  return path;
}

bool WriteInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::string AllPackets(std::size_t block_size, std::size_t kept_head) {
  tarvix::TsPacketReader reader(block_size);
  std::string packets;
  if (!reader.Open(ScratchPath(), kept_head)) return packets;
  while (const std::uint8_t* packet = reader.Next())
    packets.append(reinterpret_cast<const char*>(packet), tarvix::kTsPacketSize);
  return packets;
}

void DemuxEverything(std::size_t block_size) {
  tarvix::TsDemuxer demuxer(block_size);
  if (!demuxer.Open(ScratchPath()) || !demuxer.SelectDefaultProgram(tarvix::StreamSelection::kAllStreams)) return;
  tarvix::DemuxedPacket packet;
  volatile std::uint8_t sink = 0;
  while (demuxer.NextPacket(&packet)) {
    if (packet.length > 0) sink = sink ^ packet.payload[0] ^ packet.payload[packet.length - 1];
  }
}

void DemuxTelemetry(std::size_t block_size) {
  tarvix::TsDemuxer demuxer(block_size);
  if (!demuxer.Open(ScratchPath()) || !demuxer.SelectDefaultProgram(tarvix::StreamSelection::kTelemetryOnly)) return;
  tarvix::DemuxedPacket packet;
  while (demuxer.NextPacket(&packet)) {
    Check(packet.stream_type == tarvix::kTelemetryStreamType);
    Check(demuxer.BytesHeld() <= 3 * tarvix::TsDemuxer::kMaxTelemetryPesSize);
  }
  Check(demuxer.BytesHeld() <= 3 * tarvix::TsDemuxer::kMaxTelemetryPesSize);
}

bool SameSamples(const std::vector<tarvix::GpsRecord>& a, const std::vector<tarvix::GpsRecord>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

void CheckLength(std::size_t size) {
  const std::optional<std::int32_t> length = tarvix::RecordingLengthMs(ScratchPath());
  if (size > tarvix::kLengthFirstWindow) return;
  tarvix::TsPacketReader reader;
  tarvix::TimestampSpan span;
  if (reader.Open(ScratchPath())) {
    while (const std::uint8_t* bytes = reader.Next())
      if (const auto pts = tarvix::TimestampOfPacket(bytes)) span.Add(*pts);
  }
  Check(length.has_value() == !span.Empty());
  Check(!length || *length == span.LengthMs());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!WriteInput(data, size)) return 0;
  const std::string packets = AllPackets(4 * 188, 0);
  Check(AllPackets(1000, 0) == packets);
  Check(AllPackets(4 * 188, size / 2 + 1) == packets);
  DemuxEverything(4 * 188);
  DemuxTelemetry(5 * 188 + 7);
  CheckLength(size);

  const std::int32_t count = tarvix::ReadTelemetry(ScratchPath(), nullptr, nullptr, nullptr, 0);
  std::vector<tarvix::GpsRecord> gps(static_cast<std::size_t>(count));
  std::vector<tarvix::GSensorRecord> gsensor(static_cast<std::size_t>(count));
  if (count > 0) {
    // Exactly as many records as counted: a second pass that finds more must not write past them.
    Check(tarvix::ReadTelemetry(ScratchPath(), gps.data(), gsensor.data(), nullptr, count) == count);
  }
  const tarvix::TelemetryTrack track = tarvix::LoadTelemetry(ScratchPath());
  Check(SameSamples(track.gps, gps));
  std::vector<tarvix::GpsRecord> one_by_one;
  tarvix::ReadTelemetrySamples(ScratchPath(), nullptr,
                               [&](const tarvix::TelemetryPacket& sample) { one_by_one.push_back(sample.gps); });
  Check(SameSamples(one_by_one, gps));
  return 0;
}
