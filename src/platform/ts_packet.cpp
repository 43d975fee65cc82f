/*
 * Decodes a transport packet's header without copying: the payload pointer refers into the
 * caller's bytes, so it lives only as long as they do. The result is written only on success.
 */
#include "platform/ts_packet.h"

namespace tarvix {
namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::uint8_t kTransportErrorFlag = 0x80;
constexpr std::uint8_t kPayloadUnitStartFlag = 0x40;
constexpr std::uint8_t kScramblingMask = 0xC0;
constexpr std::uint8_t kAdaptationFieldFlag = 0x20;
constexpr std::uint8_t kPayloadFlag = 0x10;
constexpr std::uint8_t kDiscontinuityFlag = 0x80;

}  // namespace

bool ParseTsPacket(const std::uint8_t* bytes, TsPacket* out) {
  if (bytes[0] != kTsSyncByte || (bytes[1] & kTransportErrorFlag)) return false;
  TsPacket packet;
  packet.payload_unit_start = (bytes[1] & kPayloadUnitStartFlag) != 0;
  packet.pid = static_cast<std::uint16_t>(((bytes[1] & 0x1F) << 8) | bytes[2]);
  packet.continuity_counter = bytes[3] & 0x0F;

  std::size_t payload_offset = kHeaderSize;
  if (bytes[3] & kAdaptationFieldFlag) {
    const std::size_t field_length = bytes[4];
    payload_offset = kHeaderSize + 1 + field_length;
    // A field of 183 bytes ends exactly at 4 + 1 + 183 = 188 and leaves no payload, which is
    // allowed; 184 would reach past the packet.
    if (payload_offset > kTsPacketSize) return false;
    packet.discontinuity = field_length > 0 && (bytes[5] & kDiscontinuityFlag);
  }
  // Taken from the flag alone, so a scrambled or empty payload still moves the counter.
  packet.counts_continuity = (bytes[3] & kPayloadFlag) != 0;
  const bool scrambled = (bytes[3] & kScramblingMask) != 0;
  packet.scrambled = packet.counts_continuity && scrambled;
  if (packet.counts_continuity && !scrambled && payload_offset < kTsPacketSize) {
    packet.has_payload = true;
    packet.payload = bytes + payload_offset;
    packet.payload_size = kTsPacketSize - payload_offset;
  }
  *out = packet;
  return true;
}

}  // namespace tarvix
