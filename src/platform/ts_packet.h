#pragma once
// One 188-byte MPEG transport stream packet: header fields and where its payload lies.
#include <cstddef>
#include <cstdint>

namespace tarvix {

constexpr std::size_t kTsPacketSize = 188;
constexpr std::uint8_t kTsSyncByte = 0x47;
constexpr std::uint16_t kPatPid = 0x0000;
constexpr std::uint16_t kNullPid = 0x1FFF;
constexpr std::size_t kPidCount = 0x2000;

struct TsPacket {
  std::uint16_t pid = kNullPid;
  bool payload_unit_start = false;
  bool has_payload = false;
  bool counts_continuity = false;  // the payload flag is set, so the continuity counter advanced
  bool discontinuity = false;  // the adaptation field says the continuity counter restarts here
  bool scrambled = false;      // the packet carries a payload that is scrambled (and so reported as none)
  std::uint8_t continuity_counter = 0;
  const std::uint8_t* payload = nullptr;
  std::size_t payload_size = 0;
};

// Reads the header of the packet at `bytes` (kTsPacketSize bytes, sync byte first).
// Returns false for a packet that cannot be used: a wrong sync byte, the transport error flag set,
// or an adaptation field longer than the packet. A scrambled payload is reported as no payload, with
// `scrambled` set: its counter still runs on, so the reader must drop what it was gathering itself.
bool ParseTsPacket(const std::uint8_t* bytes, TsPacket* out);

}  // namespace tarvix
