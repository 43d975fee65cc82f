#pragma once
// The span of a transport stream's presentation time stamps, and a recording's length read from them at both ends
// of the file only, so that the length of every recording of a card can be known at about the cost of listing it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

// The presentation time stamp carried by a transport packet that starts a PES packet, if it has one.
std::optional<std::uint64_t> TimestampOfPacket(const std::uint8_t* bytes);

// The earliest and latest of the time stamps it is given, on the 33-bit 90 kHz clock, across its wrap: each stamp
// is taken as the one nearest the first stamp given (within 2^32 ticks, about 13 hours).
class TimestampSpan {
 public:
  void Add(std::uint64_t pts);
  bool Empty() const { return !reference_; }
  // From the earliest to the latest stamp, in milliseconds; 0 when empty.
  std::int64_t LengthMs() const;

 private:
  std::optional<std::uint64_t> reference_;
  std::int64_t earliest_ = 0;  // ticks from the reference
  std::int64_t latest_ = 0;
};

// How much of each end of a file the length is looked for in at first, and at most (the window doubles while it
// finds no time stamp, for a file whose ends hold only packets without one).
constexpr std::uint64_t kLengthFirstWindow = 32 * 1024;
constexpr std::uint64_t kLengthLastWindow = 1024 * 1024;

// A recording's length in milliseconds: from the earliest time stamp near its start to the latest near its end,
// reading only those two windows. Nothing for a file that cannot be read, is no transport stream, or holds no time
// stamp there (an empty or damaged file); never more than the int32 range.
std::optional<std::int32_t> RecordingLengthMs(const std::string& path);

// The same for many recordings. The first windows of all of them are asked of the storage together before any is
// read, so that a disk or a card reader works on many reads at once instead of waiting out each one in turn (one
// read at a time, the wait for the device is most of a cold read's cost).
std::vector<std::optional<std::int32_t>> RecordingLengthsMs(const std::vector<std::string>& paths);

}  // namespace tarvix
