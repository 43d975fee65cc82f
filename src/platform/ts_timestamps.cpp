#include "platform/ts_timestamps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/pes_packet.h"
#include "platform/ts_packet.h"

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

// Hands each transport packet of `bytes` to `take`, finding the grid as the packet reader does: a packet counts when
// the byte after it is a sync byte too or the bytes end right there, and a lost grid is found again on a sync byte
// whose next packet starts with one.
template <typename Take>
void ForEachPacket(const std::vector<std::uint8_t>& bytes, Take take) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  bool in_sync = false;
  for (;;) {
    if (!in_sync) {
      bool found = false;
      while (at < size) {
        const auto* sync = static_cast<const std::uint8_t*>(std::memchr(data + at, kTsSyncByte, size - at));
        if (sync == nullptr) {
          at = size;
          break;
        }
        at = static_cast<std::size_t>(sync - data);
        if (size - at <= kTsPacketSize) break;  // cannot be confirmed
        if (data[at + kTsPacketSize] == kTsSyncByte) {
          found = true;
          break;
        }
        ++at;
      }
      // At the end a lone last packet cannot be confirmed by a following one; it is taken as it is.
      if (!found && !(at < size && size - at >= kTsPacketSize && data[at] == kTsSyncByte)) return;
      in_sync = true;
    }
    if (size - at < kTsPacketSize) return;
    const std::uint8_t* packet = data + at;
    if (packet[0] != kTsSyncByte || (size - at > kTsPacketSize && packet[kTsPacketSize] != kTsSyncByte)) {
      in_sync = false;
      ++at;
      continue;
    }
    take(packet);
    at += kTsPacketSize;
  }
}

// Adds the stamps of `size` bytes of the file from `offset`; true when one was found.
bool ScanWindow(int fd, std::uint64_t offset, std::uint64_t size, TimestampSpan* span) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  bool found = false;
  ForEachPacket(bytes, [&](const std::uint8_t* packet) {
    if (const auto pts = TimestampOfPacket(packet)) {
      span->Add(*pts);
      found = true;
    }
  });
  return found;
}

// An open file, closed with this.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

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

namespace {

// The size of a regular file opened for its length; nothing for anything else.
std::optional<std::uint64_t> SizeOfRecording(const ReadOnlyFile& file) {
  struct stat info {};
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Only the two ends are wanted: reading ahead would fetch what is never looked at (on a card, most of the time).
  ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_RANDOM);
  return static_cast<std::uint64_t>(info.st_size);
}

// Asks the storage for both first windows now; the reads that follow find them in the page cache, or wait only
// for what is already on its way.
void AskForFirstWindows(const ReadOnlyFile& file, std::uint64_t size) {
  const std::uint64_t window = std::min(size, kLengthFirstWindow);
  ::posix_fadvise(file.fd(), 0, static_cast<off_t>(window), POSIX_FADV_WILLNEED);
  ::posix_fadvise(file.fd(), static_cast<off_t>(size - window), static_cast<off_t>(window), POSIX_FADV_WILLNEED);
}

std::optional<std::int32_t> LengthOfOpenRecording(const ReadOnlyFile& file, std::uint64_t size) {
  TimestampSpan span;
  std::uint64_t head = std::min(size, kLengthFirstWindow);
  while (!ScanWindow(file.fd(), 0, head, &span) && head < std::min(size, kLengthLastWindow))
    head = std::min(size, head * 2);
  if (span.Empty()) return std::nullopt;
  // A file no longer than what the head scan read was read whole.
  for (std::uint64_t tail = kLengthFirstWindow; size > head; tail *= 2) {
    if (ScanWindow(file.fd(), size - std::min(size, tail), std::min(size, tail), &span) || tail >= size ||
        tail >= kLengthLastWindow)
      break;
  }
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(span.LengthMs(), 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::optional<std::int32_t> RecordingLengthMs(const std::string& path) {
  const ReadOnlyFile file(path);
  const std::optional<std::uint64_t> size = SizeOfRecording(file);
  if (!size) return std::nullopt;
  return LengthOfOpenRecording(file, *size);
}

std::vector<std::optional<std::int32_t>> RecordingLengthsMs(const std::vector<std::string>& paths) {
  // Open files are few enough (with eight readers, 512) to stay below the usual limit of 1024 descriptors, yet
  // keep a device's queue full.
  constexpr std::size_t kFilesAtOnce = 64;
  std::vector<std::optional<std::int32_t>> lengths(paths.size());
  for (std::size_t first = 0; first < paths.size(); first += kFilesAtOnce) {
    const std::size_t end = std::min(paths.size(), first + kFilesAtOnce);
    std::vector<std::unique_ptr<ReadOnlyFile>> files;
    std::vector<std::optional<std::uint64_t>> sizes;
    for (std::size_t i = first; i < end; ++i) {
      files.push_back(std::make_unique<ReadOnlyFile>(paths[i]));
      sizes.push_back(SizeOfRecording(*files.back()));
      if (sizes.back()) AskForFirstWindows(*files.back(), *sizes.back());
    }
    for (std::size_t i = first; i < end; ++i) {
      if (const auto& size = sizes[i - first]) lengths[i] = LengthOfOpenRecording(*files[i - first], *size);
    }
  }
  return lengths;
}

}  // namespace tarvix
