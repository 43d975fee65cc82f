#pragma once
// Program-specific information: gathering sections from transport packets, checking them, and
// reading the program association table (PAT) and a program map table (PMT).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvix {

// CRC-32 of MPEG-2 sections (polynomial 0x04C11DB7, initial value all ones, no reflection).
// Over a whole section including its own CRC field it gives 0.
std::uint32_t Crc32Mpeg(const std::uint8_t* data, std::size_t size);

// Collects the sections carried on one PID, across as many packets as they take.
class PsiSectionAssembler {
 public:
  // Largest PAT or PMT section, header and CRC included.
  static constexpr std::size_t kMaxSectionSize = 1024;

  // Takes the payload of the next packet on the PID and appends every section it completes to
  // `sections` (only sections whose CRC is right). `unit_start` is the packet's start flag.
  void Feed(bool unit_start, const std::uint8_t* payload, std::size_t size,
            std::vector<std::vector<std::uint8_t>>* sections);
  // Forgets a half-gathered section (after a lost packet).
  void Reset() { collecting_ = false; pending_.clear(); }

 private:
  // Appends bytes to the pending section; emits it when whole. Returns the bytes used.
  std::size_t Gather(const std::uint8_t* data, std::size_t size,
                     std::vector<std::vector<std::uint8_t>>* sections);

  bool collecting_ = false;
  std::vector<std::uint8_t> pending_;
};

struct PatEntry {
  std::uint16_t program_number = 0;
  std::uint16_t pmt_pid = 0;
};

// Programs of a PAT section in table order, network entries (program 0) left out.
// Empty when the section is not a current PAT.
std::vector<PatEntry> ParsePat(const std::vector<std::uint8_t>& section);

struct ElementaryStreamInfo {
  std::uint16_t pid = 0;
  std::uint8_t stream_type = 0;
  std::vector<std::uint8_t> descriptors;  // the ES_info loop as it stands
};

struct ProgramMap {
  std::uint16_t program_number = 0;
  std::uint16_t pcr_pid = 0;
  std::vector<ElementaryStreamInfo> streams;
};

// Reads a current PMT section; false when the section is something else or its lengths do not fit.
bool ParsePmt(const std::vector<std::uint8_t>& section, ProgramMap* out);

// Calls `visit(tag, body, body_size)` for each descriptor of a descriptor loop that fits in it.
template <typename Visit>
void ForEachDescriptor(const std::vector<std::uint8_t>& loop, Visit visit) {
  std::size_t pos = 0;
  while (pos + 2 <= loop.size()) {
    const std::uint8_t tag = loop[pos];
    const std::size_t length = loop[pos + 1];
    if (pos + 2 + length > loop.size()) return;
    visit(tag, loop.data() + pos + 2, length);
    pos += 2 + length;
  }
}

}  // namespace tarvix
