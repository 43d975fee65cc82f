/*
 * Turns the payloads of transport packets into checked sections and reads PAT and PMT sections
 * into plain structs. Feed cuts a payload at section boundaries and hands each piece to Gather,
 * which collects bytes in pending_ and emits the section once its announced length is reached and
 * its CRC holds. collecting_ tells Feed whether a section is open between packets. The two parsers
 * check table id, size and the current flag but not the CRC, so they rely on sections that came
 * through the assembler.
 */
#include "platform/psi_section.h"

#include <algorithm>
#include <array>

namespace tarvix {
namespace {

constexpr std::uint8_t kPatTableId = 0x00;
constexpr std::uint8_t kPmtTableId = 0x02;
constexpr std::uint8_t kStuffingByte = 0xFF;
constexpr std::size_t kSectionHeaderSize = 3;  // table id and the 12-bit section length
constexpr std::size_t kLongHeaderSize = 8;     // up to and including last_section_number
constexpr std::size_t kCrcSize = 4;

// Entry i is the CRC register after shifting out byte i, highest bit first, so that Crc32Mpeg can
// advance a whole byte with one lookup.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    table[i] = crc;
  }
  return table;
}

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint16_t Read13(const std::uint8_t* p) { return Read16(p) & 0x1FFF; }
std::size_t Read12(const std::uint8_t* p) { return Read16(p) & 0x0FFF; }

// The length counts the bytes after itself: the header 00 B0 0D says 13, so the whole section is
// 16 bytes.
std::size_t SectionSizeFromHeader(const std::uint8_t* header) {
  return kSectionHeaderSize + Read12(header + 1);
}

// A long-form section that is in force now, with room for its header and CRC.
bool IsCurrentLongSection(const std::vector<std::uint8_t>& s, std::uint8_t table_id) {
  // The minimum of 12 bytes keeps the callers' fixed offsets and their size minus CRC in range.
  return s.size() >= kLongHeaderSize + kCrcSize && s[0] == table_id && (s[1] & 0x80) && (s[5] & 0x01);
}

}  // namespace

std::uint32_t Crc32Mpeg(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

std::size_t PsiSectionAssembler::Gather(const std::uint8_t* data, std::size_t size,
                                        std::vector<std::vector<std::uint8_t>>* sections) {
  std::size_t used = 0;
  // Header first (it tells the length), then the rest of the section.
  if (pending_.size() < kSectionHeaderSize) {
    used = std::min(size, kSectionHeaderSize - pending_.size());
    pending_.insert(pending_.end(), data, data + used);
    if (pending_.size() < kSectionHeaderSize) return used;
  }
  const std::size_t section_size = SectionSizeFromHeader(pending_.data());
  // The upper bound limits what pending_ can grow to; the lower one makes section_size larger than
  // the 3 header bytes, so the subtraction below cannot wrap.
  if (section_size > kMaxSectionSize || section_size < kLongHeaderSize + kCrcSize) {
    Reset();
    return size;  // nothing after a broken header can be trusted in this packet
  }
  const std::size_t take = std::min(size - used, section_size - pending_.size());
  pending_.insert(pending_.end(), data + used, data + used + take);
  used += take;
  if (pending_.size() == section_size) {
    if (Crc32Mpeg(pending_.data(), pending_.size()) == 0) sections->push_back(pending_);
    // Clearing collecting_ here is how Feed learns that the section has ended, whether or not its
    // CRC was right.
    Reset();
  }
  return used;
}

void PsiSectionAssembler::Feed(bool unit_start, const std::uint8_t* payload, std::size_t size,
                               std::vector<std::vector<std::uint8_t>>* sections) {
  if (!unit_start) {
    if (collecting_) Gather(payload, size, sections);
    return;
  }
  if (size == 0) return Reset();
  const std::size_t pointer = payload[0];
  // With a pointer of 5, bytes 1 to 5 belong to the old section and the new one starts at byte 6.
  if (1 + pointer > size) return Reset();
  // The bytes before the pointed-to start finish the section begun in earlier packets.
  if (collecting_) Gather(payload + 1, pointer, sections);
  // Drops an old section that those bytes did not complete; the next one must start with an empty
  // pending_.
  Reset();
  std::size_t pos = 1 + pointer;
  while (pos < size && payload[pos] != kStuffingByte) {
    collecting_ = true;
    pos += Gather(payload + pos, size - pos, sections);
    if (collecting_) return;  // the section goes on in the next packet
  }
}

std::vector<PatEntry> ParsePat(const std::vector<std::uint8_t>& section) {
  std::vector<PatEntry> programs;
  if (!IsCurrentLongSection(section, kPatTableId)) return programs;
  const std::size_t end = section.size() - kCrcSize;
  // A 16-byte section has end at 12 and so holds one entry, at bytes 8 to 11.
  for (std::size_t pos = kLongHeaderSize; pos + 4 <= end; pos += 4) {
    PatEntry entry{Read16(&section[pos]), Read13(&section[pos + 2])};
    if (entry.program_number != 0) programs.push_back(entry);
  }
  return programs;
}

bool ParsePmt(const std::vector<std::uint8_t>& section, ProgramMap* out) {
  if (!IsCurrentLongSection(section, kPmtTableId) || section.size() < kLongHeaderSize + 4 + kCrcSize)
    return false;
  ProgramMap map;
  map.program_number = Read16(&section[3]);
  map.pcr_pid = Read13(&section[8]);
  const std::size_t end = section.size() - kCrcSize;
  // Skips the program's own descriptors, whose length stands in bytes 10 and 11.
  std::size_t pos = kLongHeaderSize + 4 + Read12(&section[10]);
  if (pos > end) return false;
  while (pos + 5 <= end) {
    ElementaryStreamInfo stream;
    stream.stream_type = section[pos];
    stream.pid = Read13(&section[pos + 1]);
    const std::size_t info_length = Read12(&section[pos + 3]);
    pos += 5;
    // The map is built locally, so a failure here leaves the caller's ProgramMap untouched.
    if (pos + info_length > end) return false;
    stream.descriptors.assign(section.begin() + pos, section.begin() + pos + info_length);
    pos += info_length;
    map.streams.push_back(std::move(stream));
  }
  *out = std::move(map);
  return true;
}

}  // namespace tarvix
