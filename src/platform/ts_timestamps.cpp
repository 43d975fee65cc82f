#include "platform/ts_timestamps.h"

#include <algorithm>
#include <limits>

#include "platform/pes_packet.h"
#include "platform/ts_packet.h"
#include "platform/ts_packet_reader.h"

namespace tarvix {
namespace {

constexpr std::uint64_t kTimestampModulus = 1ull << 33;
constexpr std::int64_t kTicksPerMs = 90;

// Distance from `reference` to `timestamp` on the 33-bit clock, in the range [-2^32, 2^32).
std::int64_t SignedTicksFrom(std::uint64_t reference, std::uint64_t timestamp) {
  const std::uint64_t ticks = (timestamp - reference) & (kTimestampModulus - 1);
  auto signed_ticks = static_cast<std::int64_t>(ticks);
  if (ticks >= kTimestampModulus / 2) signed_ticks -= static_cast<std::int64_t>(kTimestampModulus);
  return signed_ticks;
}

// Adds the stamps of the packets from `offset` until `window` bytes were passed (or the file ends); true when one
// was found.
bool ScanWindow(TsPacketReader& reader, std::uint64_t offset, std::uint64_t window, TimestampSpan* span) {
  bool found = false;
  reader.SeekTo(offset);
  while (const std::uint8_t* bytes = reader.Next()) {
    if (const auto pts = TimestampOfPacket(bytes)) {
      span->Add(*pts);
      found = true;
    }
    if (reader.BytesConsumed() >= window) break;
  }
  return found;
}

}  // namespace

std::optional<std::uint64_t> TimestampOfPacket(const std::uint8_t* bytes) {
  TsPacket packet;
  if (!ParseTsPacket(bytes, &packet) || !packet.payload_unit_start || !packet.has_payload) return std::nullopt;
  return PesTimestamp(packet.payload, packet.payload_size);
}

void TimestampSpan::Add(std::uint64_t pts) {
  if (!reference_) reference_ = pts;
  const std::int64_t ticks = SignedTicksFrom(*reference_, pts);
  earliest_ = std::min(earliest_, ticks);
  latest_ = std::max(latest_, ticks);
}

std::int64_t TimestampSpan::LengthMs() const { return (latest_ - earliest_) / kTicksPerMs; }

std::optional<std::int32_t> RecordingLengthMs(const std::string& path) {
  TsPacketReader reader(kLengthFirstWindow);
  if (!reader.Open(path)) return std::nullopt;
  const std::uint64_t size = reader.FileSize();
  TimestampSpan span;
  std::uint64_t head = kLengthFirstWindow;
  while (!ScanWindow(reader, 0, head, &span) && head < std::min(size, kLengthLastWindow)) head *= 2;
  if (span.Empty()) return std::nullopt;
  // A file no longer than what the head scan read was read whole.
  if (size > head) {
    for (std::uint64_t tail = kLengthFirstWindow; tail <= kLengthLastWindow; tail *= 2) {
      if (ScanWindow(reader, size > tail ? size - tail : 0, tail, &span) || tail >= size) break;
    }
  }
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(span.LengthMs(), 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tarvix
