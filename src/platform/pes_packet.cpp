#include "platform/pes_packet.h"

#include <algorithm>
#include <array>

namespace tarvix {
namespace {

constexpr std::size_t kOptionalHeaderStart = 9;  // after the flags and PES_header_data_length
constexpr std::size_t kTimestampSize = 5;
constexpr std::uint8_t kPtsFlag = 0x80;

// Stream ids whose packets carry no optional header: their data starts right after the prefix.
constexpr std::array<std::uint8_t, 8> kStreamsWithoutHeader = {
    0xBC,  // program stream map
    0xBE,  // padding stream
    0xBF,  // private stream 2
    0xF0,  // ECM
    0xF1,  // EMM
    0xF2,  // DSM-CC
    0xF8,  // H.222.1 type E
    0xFF,  // program stream directory
};

bool HasStartCode(const std::uint8_t* data) { return data[0] == 0 && data[1] == 0 && data[2] == 1; }
std::size_t LengthField(const std::uint8_t* data) { return static_cast<std::size_t>((data[4] << 8) | data[5]); }

bool CarriesOptionalHeader(std::uint8_t stream_id) {
  return std::find(kStreamsWithoutHeader.begin(), kStreamsWithoutHeader.end(), stream_id) ==
         kStreamsWithoutHeader.end();
}

std::uint64_t ReadTimestamp(const std::uint8_t* p) {
  return (static_cast<std::uint64_t>((p[0] >> 1) & 0x07) << 30) | (static_cast<std::uint64_t>(p[1]) << 22) |
         (static_cast<std::uint64_t>(p[2] >> 1) << 15) | (static_cast<std::uint64_t>(p[3]) << 7) |
         static_cast<std::uint64_t>(p[4] >> 1);
}

}  // namespace

std::optional<PesPayload> ParsePesPacket(const std::uint8_t* data, std::size_t size) {
  if (size < kPesPrefixSize || !HasStartCode(data)) return std::nullopt;
  const std::size_t announced = LengthField(data);
  if (announced != 0) {
    if (kPesPrefixSize + announced > size) return std::nullopt;
    size = kPesPrefixSize + announced;
  }
  PesPayload result;
  result.stream_id = data[3];
  if (!CarriesOptionalHeader(result.stream_id)) {
    result.offset = kPesPrefixSize;
    result.size = size - kPesPrefixSize;
    return result;
  }
  if (size < kOptionalHeaderStart || (data[6] & 0xC0) != 0x80) return std::nullopt;
  const std::size_t header_length = data[8];
  if (kOptionalHeaderStart + header_length > size) return std::nullopt;
  if ((data[7] & kPtsFlag) && header_length >= kTimestampSize) result.pts = ReadTimestamp(data + kOptionalHeaderStart);
  result.offset = kOptionalHeaderStart + header_length;
  result.size = size - result.offset;
  return result;
}

std::optional<std::uint64_t> PesTimestamp(const std::uint8_t* data, std::size_t size) {
  if (size < kOptionalHeaderStart + kTimestampSize || !HasStartCode(data) || !CarriesOptionalHeader(data[3]) ||
      (data[6] & 0xC0) != 0x80 || !(data[7] & kPtsFlag) || data[8] < kTimestampSize)
    return std::nullopt;
  return ReadTimestamp(data + kOptionalHeaderStart);
}

std::size_t PesAssembler::AnnouncedSize() const {
  if (data_.size() < kPesPrefixSize) return 0;
  const std::size_t length = LengthField(data_.data());
  return length == 0 ? 0 : kPesPrefixSize + length;
}

void PesAssembler::FinishUnbounded() {
  if (collecting_ && AnnouncedSize() == 0 && data_.size() >= kPesPrefixSize) {
    finished_.swap(data_);
    has_finished_ = true;
  }
  collecting_ = false;
}

void PesAssembler::Append(const std::uint8_t* payload, std::size_t size) {
  const std::size_t needed = data_.size() + size;
  if (needed > size_limit_) {
    collecting_ = false;
    return;
  }
  // Room grows by doubling, but never past the limit.
  if (needed > data_.capacity()) data_.reserve(std::min(size_limit_, std::max(needed, 2 * data_.capacity())));
  data_.insert(data_.end(), payload, payload + size);
}

void PesAssembler::Feed(bool unit_start, const std::uint8_t* payload, std::size_t size) {
  if (unit_start) {
    // A packet without a length ends where the next one starts; one with a length that is still
    // short was damaged and is dropped here.
    FinishUnbounded();
    collecting_ = true;
    data_.clear();
    Append(payload, size);
  } else if (collecting_) {
    Append(payload, size);
  } else {
    return;
  }
  if (data_.size() >= 3 && !HasStartCode(data_.data())) collecting_ = false;
}

bool PesAssembler::TakeCompleted(std::vector<std::uint8_t>* out) {
  if (has_finished_) {
    out->swap(finished_);
    has_finished_ = false;
    return true;
  }
  const std::size_t announced = AnnouncedSize();
  if (!collecting_ || announced == 0 || data_.size() < announced) return false;
  data_.resize(announced);  // stuffing behind the packet is not part of it
  out->swap(data_);
  collecting_ = false;
  return true;
}

void PesAssembler::Finish() { FinishUnbounded(); }

}  // namespace tarvix
