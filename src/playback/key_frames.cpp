#include "playback/key_frames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ts_packet.h"
#include "platform/ts_timestamps.h"

namespace tarvix {
namespace {

// At most this much of the file is read on each side of the time (a camera's highest rates give seconds of video).
constexpr std::int64_t kMaxReachBytes = 8ll * 1024 * 1024;
// The recording's first time stamp is looked for this far into the file.
constexpr std::size_t kStartWindow = 256 * 1024;
constexpr std::uint64_t kTimestampModulus = 1ull << 33;

std::vector<std::uint8_t> ReadStretch(int fd, std::int64_t from, std::int64_t size) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, from + static_cast<off_t>(done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

// Whether a packet's bytes hold a transport packet here: a sync byte, and another one a packet later.
bool PacketStartsAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return at + kTsPacketSize <= bytes.size() && bytes[at] == kTsSyncByte &&
         (at + kTsPacketSize == bytes.size() || bytes[at + kTsPacketSize] == kTsSyncByte);
}

template <typename Take>
void ForEachPacket(const std::vector<std::uint8_t>& bytes, Take take) {
  std::size_t at = 0;
  while (at < bytes.size() && !PacketStartsAt(bytes, at)) ++at;
  for (; at + kTsPacketSize <= bytes.size(); at += kTsPacketSize) {
    if (bytes[at] != kTsSyncByte) {
      while (at < bytes.size() && !PacketStartsAt(bytes, at)) ++at;
      if (at + kTsPacketSize > bytes.size()) return;
    }
    take(bytes.data() + at);
  }
}

// A packet starting a PES packet of a key frame: the adaptation field's random-access flag, or, for streams whose
// muxer leaves it unset, an H.264 sequence parameter set or IDR slice among the first units of the payload.
bool StartsKeyFrame(const std::uint8_t* bytes, const TsPacket& packet) {
  const int adaptation = (bytes[3] >> 4) & 3;
  if ((adaptation & 2) != 0 && bytes[4] > 0 && (bytes[5] & 0x40) != 0) return true;
  const std::uint8_t* pes = packet.payload;
  const std::size_t size = packet.payload_size;
  if (size < 9 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1) return false;
  for (std::size_t i = 9 + pes[8]; i + 3 < size; ++i) {
    if (pes[i] != 0 || pes[i + 1] != 0 || pes[i + 2] != 1) continue;
    const int unit = pes[i + 3] & 0x1f;
    if (unit == 5 || unit == 7) return true;
  }
  return false;
}

// Milliseconds from `first` to `pts` on the 33-bit clock.
std::int64_t MsFrom(std::uint64_t first, std::uint64_t pts) {
  std::int64_t ticks = static_cast<std::int64_t>((pts - first) & (kTimestampModulus - 1));
  if (ticks >= static_cast<std::int64_t>(kTimestampModulus / 2)) ticks -= static_cast<std::int64_t>(kTimestampModulus);
  return ticks / 90;
}

// The earliest time stamp near the start of the file: the recording's time 0.
std::optional<std::uint64_t> FirstTimestamp(int fd) {
  const std::vector<std::uint8_t> start = ReadStretch(fd, 0, kStartWindow);
  std::optional<std::uint64_t> first;
  ForEachPacket(start, [&](const std::uint8_t* bytes) {
    const std::optional<std::uint64_t> pts = TimestampOfPacket(bytes);
    if (pts && (!first || MsFrom(*first, *pts) < 0)) first = pts;
  });
  return first;
}

// Appends the times of the key frames of stream `pid` that begin in `bytes`, in file order.
void AddKeyFrameTimes(const std::vector<std::uint8_t>& bytes, int pid, std::uint64_t first,
                      std::vector<std::int64_t>* times) {
  ForEachPacket(bytes, [&](const std::uint8_t* packet_bytes) {
    TsPacket packet;
    if (!ParseTsPacket(packet_bytes, &packet) || packet.pid != pid || !packet.payload_unit_start || !packet.has_payload)
      return;
    if (!StartsKeyFrame(packet_bytes, packet)) return;
    if (const std::optional<std::uint64_t> pts = TimestampOfPacket(packet_bytes)) times->push_back(MsFrom(first, *pts));
  });
}

}  // namespace

std::optional<std::int64_t> FirstKeyFrameTime(const std::string& path, int pid) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<std::int64_t> times;
  if (const std::optional<std::uint64_t> first = FirstTimestamp(fd))
    AddKeyFrameTimes(ReadStretch(fd, 0, kStartWindow), pid, *first, &times);
  ::close(fd);
  if (times.empty()) return std::nullopt;
  return times.front();
}

std::vector<std::int64_t> KeyFrameTimesNear(const std::string& path, int pid, std::int64_t time_ms,
                                            std::int64_t length_ms, std::int64_t reach_ms) {
  std::vector<std::int64_t> times;
  if (length_ms <= 0) return times;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return times;
  struct stat status {};
  const std::optional<std::uint64_t> first = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                                                 ? FirstTimestamp(fd)
                                                 : std::nullopt;
  if (first) {
    const double bytes_per_ms = static_cast<double>(status.st_size) / static_cast<double>(length_ms);
    const auto reach = std::min<std::int64_t>(kMaxReachBytes, static_cast<std::int64_t>(bytes_per_ms * reach_ms));
    const auto centre = static_cast<std::int64_t>(bytes_per_ms * static_cast<double>(time_ms));
    const std::int64_t from = std::clamp<std::int64_t>(centre - reach, 0, status.st_size);
    const std::int64_t to = std::clamp<std::int64_t>(centre + reach, 0, status.st_size);
    AddKeyFrameTimes(ReadStretch(fd, from, to - from), pid, *first, &times);
  }
  ::close(fd);
  return times;
}

std::int64_t NearestKeyFrame(const std::vector<std::int64_t>& key_frames, std::int64_t time_ms) {
  std::int64_t nearest = time_ms;
  std::int64_t best = -1;
  for (const std::int64_t key_frame : key_frames) {
    const std::int64_t distance = std::llabs(key_frame - time_ms);
    if (best < 0 || distance < best) {
      best = distance;
      nearest = key_frame;
    }
  }
  return nearest;
}

}  // namespace tarvix
