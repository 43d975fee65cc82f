// libFuzzer target: any bytes as a recording, through the demultiplexer and the telemetry reader.
// The input is written to a file because both read files; a small read block makes even short
// inputs cross block boundaries. Run it with -close_fd_mask=2: the reader's diagnostic lines on
// standard error would flood the fuzzer's output.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ts_demuxer.h"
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

void DemuxEverything(std::size_t block_size) {
  tarvix::TsDemuxer demuxer(block_size);
  if (!demuxer.Open(ScratchPath()) || !demuxer.SelectDefaultProgram(tarvix::StreamSelection::kAllStreams)) return;
  tarvix::DemuxedPacket packet;
  volatile std::uint8_t sink = 0;
  while (demuxer.NextPacket(&packet)) {
    if (packet.length > 0) sink = sink ^ packet.payload[0] ^ packet.payload[packet.length - 1];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!WriteInput(data, size)) return 0;
  DemuxEverything(4 * 188);
  const std::int32_t count = tarvix::ReadTelemetry(ScratchPath(), nullptr, nullptr, nullptr, 0);
  if (count > 0) {
    // Exactly as many records as counted: a second pass that finds more must not write past them.
    std::vector<tarvix::GpsRecord> gps(static_cast<std::size_t>(count));
    std::vector<tarvix::GSensorRecord> gsensor(static_cast<std::size_t>(count));
    if (tarvix::ReadTelemetry(ScratchPath(), gps.data(), gsensor.data(), nullptr, count) != count) __builtin_trap();
  }
  return 0;
}
