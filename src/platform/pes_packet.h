#pragma once
// Packetised elementary stream (PES) packets: reading the header of a gathered packet, and
// gathering one packet of a stream from the payloads of its transport packets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvix {

constexpr std::size_t kPesPrefixSize = 6;  // start code, stream id, PES_packet_length

struct PesPayload {
  std::uint8_t stream_id = 0;
  std::size_t offset = 0;  // where the elementary data starts
  std::size_t size = 0;
  std::optional<std::uint64_t> pts;  // 33-bit presentation time stamp, 90 kHz
};

// Reads the header of a whole PES packet of `size` bytes (a packet whose length field is 0 takes
// everything given). Returns nothing for bytes that are not a PES packet or whose lengths do not fit.
std::optional<PesPayload> ParsePesPacket(const std::uint8_t* data, std::size_t size);

// The presentation time stamp of a PES packet's first bytes, when they hold one.
std::optional<std::uint64_t> PesTimestamp(const std::uint8_t* data, std::size_t size);

// Gathers the PES packets of one stream from its transport packets, dropping a packet whose
// transport packets were not all seen, and one that grows beyond a size limit.
class PesAssembler {
 public:
  // The default limit: a packet whose length field is 0 grows until the next one starts; this bounds it.
  static constexpr std::size_t kMaxUnboundedSize = 32 * 1024 * 1024;

  // Neither buffer ever holds more than `size_limit` bytes (nor reserves room for more).
  explicit PesAssembler(std::size_t size_limit = kMaxUnboundedSize) : size_limit_(size_limit) {}

  // Takes the payload of the next transport packet of the stream. Afterwards TakeCompleted hands
  // out what it finished (one transport packet can finish two PES packets).
  void Feed(bool unit_start, const std::uint8_t* payload, std::size_t size);
  // Moves the next whole PES packet into `out` (buffers are swapped, so storage is reused).
  bool TakeCompleted(std::vector<std::uint8_t>* out);
  // A transport packet of the stream was lost: the packet being gathered is dropped.
  void MarkLost() { collecting_ = false; }
  // At the end of the stream a packet whose length field is 0 is whole too.
  void Finish();
  void Reset() { collecting_ = false; has_finished_ = false; }
  // Memory the buffers hold.
  std::size_t BytesHeld() const { return data_.capacity() + finished_.capacity(); }

 private:
  // Total size the gathered packet announces (0 while unknown or unbounded).
  std::size_t AnnouncedSize() const;
  void FinishUnbounded();
  // Appends to the packet being gathered; drops it instead when it would pass the size limit.
  void Append(const std::uint8_t* payload, std::size_t size);

  std::size_t size_limit_;
  bool collecting_ = false;
  std::vector<std::uint8_t> data_;
  bool has_finished_ = false;
  std::vector<std::uint8_t> finished_;
};

}  // namespace tarvix
