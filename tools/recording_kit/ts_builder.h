#pragma once
// Writes transport stream pieces byte by byte: PAT and PMT sections, PES packets, and the
// transport packets that carry them. Used by the recording maker and by tests that need exact streams.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvix::kit {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kPrivateStream1 = 0xBD;
constexpr std::size_t kMaxPacketPayload = 184;

struct PmtStream {
  std::uint8_t stream_type = 0;
  std::uint16_t pid = 0;
  Bytes descriptors;
};

Bytes MakePatSection(const std::vector<std::array<std::uint16_t, 2>>& programs_and_pmt_pids,
                     std::uint8_t version = 0);
Bytes MakePmtSection(std::uint16_t program_number, std::uint16_t pcr_pid, const std::vector<PmtStream>& streams,
                     std::uint8_t version = 0, const Bytes& program_descriptors = {});
// Registration descriptor "TCTP" followed by 0xE1: marks the telemetry stream in the PMT.
Bytes TelemetryRegistrationDescriptor();

// A PES packet around `payload`. `header_stuffing` pads the optional header with 0xFF bytes;
// `unbounded` writes a length field of 0 as video streams may.
Bytes MakePesPacket(std::uint8_t stream_id, std::optional<std::uint64_t> pts, const Bytes& payload,
                    std::size_t header_stuffing = 0, bool unbounded = false);

// Appends transport packets to a byte buffer, keeping each PID's continuity counter.
class TsWriter {
 public:
  explicit TsWriter(Bytes* out) : out_(out) {}

  // Writes a PES packet on `pid`: the first transport packet carries the start flag, each carries at
  // most `max_payload` bytes, and adaptation-field stuffing fills the rest.
  void WritePes(std::uint16_t pid, const Bytes& pes, std::size_t max_payload = kMaxPacketPayload);
  // Writes one section after a pointer field of 0, across as many packets as it needs, 0xFF filling the last.
  void WriteSection(std::uint16_t pid, const Bytes& section);
  // Writes a packet with only an adaptation field (no payload).
  void WriteAdaptationOnly(std::uint16_t pid);

  std::uint8_t& Counter(std::uint16_t pid) { return counters_[pid & 0x1FFF]; }

 private:
  void WritePacket(std::uint16_t pid, bool unit_start, const std::uint8_t* data, std::size_t size,
                   bool stuff_with_adaptation);

  Bytes* out_;
  std::array<std::uint8_t, 0x2000> counters_{};
};

// Transport packets of `pid` in a stream, for tests that damage particular packets.
std::vector<std::size_t> PacketOffsetsOfPid(const Bytes& stream, std::uint16_t pid);

}  // namespace tarvix::kit
