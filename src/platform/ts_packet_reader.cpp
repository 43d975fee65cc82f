/*
 * Hands out 188-byte packets from a regular file, read in blocks and held to the grid that the
 * sync bytes form. Refill moves the unread rest to the front of the buffer and loads more behind
 * it, from the kept head where that covers the offset and from the file after it. NextAfterChecks
 * has FindGrid search for a new start when the grid breaks. Returned pointers lie in the buffer,
 * so a later refill overwrites what they point to.
 */
#include "platform/ts_packet_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarvix {

namespace {

// Confirming a packet takes 189 bytes in the buffer at once, so a buffer below that could never do
// it. The constructor applies this floor, which also keeps the bounds of the clamp in Open in
// order.
constexpr std::size_t kSmallestBuffer = 4 * kTsPacketSize;

}  // namespace

TsPacketReader::TsPacketReader(std::size_t block_size) : block_size_(std::max(block_size, kSmallestBuffer)) {}

TsPacketReader::~TsPacketReader() { Close(); }

bool TsPacketReader::Open(const std::string& path, std::size_t kept_head) {
  Close();
  // Without waiting: opening a pipe (a FIFO named like a recording) would wait for a writer for ever.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
    Close();
    return false;
  }
  file_size_ = static_cast<std::uint64_t>(info.st_size);
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  // A file that grows after this still reads whole, a smaller block at a time.
  const auto wanted = static_cast<std::size_t>(std::clamp<std::uint64_t>(file_size_ + 1, kSmallestBuffer, block_size_));
  // The one byte beyond the file size leaves room for Refill to meet the end in the same call that
  // loads the whole file: 10,000 bytes get a buffer of 10,001 if the block size allows.
  if (wanted != buffer_size_) {
    buffer_.reset(new std::uint8_t[wanted]);
    buffer_size_ = wanted;
  }
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(kept_head, file_size_)));
  head.resize(ReadAt(0, head.data(), head.size()));  // read before it is kept, so from the file
  head_ = std::move(head);
  return SeekTo(0);
}

void TsPacketReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  file_size_ = 0;
  cancelled_ = false;
  head_.clear();
  head_.shrink_to_fit();
  begin_ = end_ = 0;
}

// file_offset_ is the next byte to load, not to hand out. consumed_ restarts at zero, so progress
// counts from the seek point.
bool TsPacketReader::SeekTo(std::uint64_t offset) {
  if (fd_ < 0) return false;
  file_offset_ = std::min(offset, file_size_);
  begin_ = end_ = 0;
  at_file_end_ = false;
  in_sync_ = false;
  consumed_ = 0;
  return true;
}

std::size_t TsPacketReader::CopyFromHead(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
  if (offset >= head_.size()) return 0;
  const std::size_t count = std::min<std::size_t>(size, head_.size() - static_cast<std::size_t>(offset));
  std::memcpy(out, head_.data() + offset, count);
  return count;
}

std::size_t TsPacketReader::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
  std::size_t done = CopyFromHead(offset, out, size);
  while (fd_ >= 0 && done < size) {
    const ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Can return true with at_file_end_ already set, when the last bytes came in the same call.
bool TsPacketReader::Refill() {
  if (at_file_end_ || fd_ < 0) return false;
  if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
    cancelled_ = true;
    at_file_end_ = true;
    return false;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, Available());
    end_ -= begin_;
    begin_ = 0;
  }
  std::size_t added = 0;
  while (end_ < buffer_size_) {
    std::size_t got = CopyFromHead(file_offset_, buffer_.get() + end_, buffer_size_ - end_);
    if (got == 0) {
      const ssize_t read = ::pread(fd_, buffer_.get() + end_, buffer_size_ - end_, static_cast<off_t>(file_offset_));
      if (read < 0 && errno == EINTR) continue;
      if (read <= 0) {
        at_file_end_ = true;  // a read error ends the stream like the end of the file
        break;
      }
      got = static_cast<std::size_t>(read);
    }
    end_ += got;
    added += got;
    file_offset_ += got;
  }
  return added > 0;
}

// A stray 0x47 at byte 10 with another value at byte 198 is passed over, and the search resumes at
// 11. When 188 bytes or fewer remain from a candidate on, it stays in the buffer so that the
// caller can refill and try again.
bool TsPacketReader::FindGrid() {
  while (Available() > 0) {
    const std::uint8_t* start = buffer_.get() + begin_;
    const auto* sync = static_cast<const std::uint8_t*>(std::memchr(start, kTsSyncByte, Available()));
    if (sync == nullptr) {
      consumed_ += Available();
      begin_ = end_;
      return false;
    }
    const std::size_t skipped = static_cast<std::size_t>(sync - start);
    consumed_ += skipped;
    begin_ += skipped;
    if (Available() <= kTsPacketSize) return false;  // cannot confirm yet
    if (buffer_[begin_ + kTsPacketSize] == kTsSyncByte) return true;
    ++consumed_;
    ++begin_;
  }
  return false;
}

const std::uint8_t* TsPacketReader::NextAfterChecks() {
  for (;;) {
    if (!in_sync_) {
      if (FindGrid()) {
        in_sync_ = true;
      } else if (!Refill()) {
        // At the end a lone last packet cannot be confirmed by a following one; take it as it is.
        if (Available() >= kTsPacketSize && buffer_[begin_] == kTsSyncByte) in_sync_ = true;
        else return nullptr;
      }
      continue;
    }
    if (Available() < kTsPacketSize + 1 && !at_file_end_) {
      // The result can be ignored: a call that adds nothing sets at_file_end_, so this branch is
      // not taken again.
      Refill();
      continue;
    }
    if (Available() < kTsPacketSize) return nullptr;  // a truncated last packet is dropped
    const std::uint8_t* packet = buffer_.get() + begin_;
    const bool followed_by_sync = Available() == kTsPacketSize || packet[kTsPacketSize] == kTsSyncByte;
    if (packet[0] != kTsSyncByte || !followed_by_sync) {
      // Only one byte is passed over, not the whole packet: if three bytes are missing from it,
      // the next packet starts at byte 185, and FindGrid must still see it.
      in_sync_ = false;
      ++resyncs_;
      ++begin_;
      ++consumed_;
      continue;
    }
    begin_ += kTsPacketSize;
    consumed_ += kTsPacketSize;
    return packet;
  }
}

}  // namespace tarvix
