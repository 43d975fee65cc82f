#pragma once
// Reads a transport stream file block by block and hands out its 188-byte packets one at a time,
// finding the packet grid again (on the sync byte) wherever bytes are missing or garbled.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ts_packet.h"

namespace tarvix {

class TsPacketReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

  // `block_size` is how much is read at a time (less for a file that is smaller).
  explicit TsPacketReader(std::size_t block_size = kDefaultBlockSize);
  ~TsPacketReader();
  TsPacketReader(const TsPacketReader&) = delete;
  TsPacketReader& operator=(const TsPacketReader&) = delete;

  // Opens a regular file. Its first `kept_head` bytes are read once and kept in memory, so that going back to
  // the start (probing, then reading the whole file) reads them from the file only once.
  bool Open(const std::string& path, std::size_t kept_head = 0);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t FileSize() const { return file_size_; }

  // Continues reading at a byte offset (clamped to the file size); the grid is found again there.
  bool SeekTo(std::uint64_t offset);
  // Reads up to `size` bytes at `offset` without moving the packet stream; returns the count read.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;
  // Bytes read so far since the last seek.
  std::uint64_t BytesConsumed() const { return consumed_; }

  // The next whole packet, or nullptr at the end of the file. A packet is handed out only when the
  // byte after it is a sync byte too (or the file ends right there), so a packet cut short inside
  // the stream is skipped instead of being glued to the start of the next one. The pointer stays
  // valid until the next call.
  const std::uint8_t* Next() {
    // The common case, kept small enough to inline: on the grid, with the next packet's sync byte in the buffer.
    if (in_sync_ && end_ - begin_ > kTsPacketSize) {
      const std::uint8_t* packet = buffer_.get() + begin_;
      if (packet[0] == kTsSyncByte && packet[kTsPacketSize] == kTsSyncByte) {
        begin_ += kTsPacketSize;
        consumed_ += kTsPacketSize;
        return packet;
      }
    }
    return NextAfterChecks();
  }

  // Number of times the grid was lost and searched for again.
  std::uint64_t Resyncs() const { return resyncs_; }

  // A flag another thread may set to stop reading: it is looked at before each block is read, and once it is
  // set the file seems to end there. Null (the default) reads to the end.
  void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
  // True when reading stopped because the flag was set.
  bool Cancelled() const { return cancelled_; }

 private:
  std::size_t Available() const { return end_ - begin_; }
  // Next() for everything but the common case: refills, the grid lost and found, the end of the file.
  const std::uint8_t* NextAfterChecks();
  // Reads more of the file behind what is left in the buffer; false when nothing more came.
  bool Refill();
  // Copies what the kept head holds at `offset` into `out`; returns the count copied.
  std::size_t CopyFromHead(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;
  // Moves `begin_` to a sync byte whose next packet also starts with one; false when more data is needed.
  bool FindGrid();

  int fd_ = -1;
  std::uint64_t file_size_ = 0;
  std::vector<std::uint8_t> head_;
  std::uint64_t file_offset_ = 0;  // where the next refill reads
  std::size_t block_size_;
  std::unique_ptr<std::uint8_t[]> buffer_;  // not cleared: only bytes read into it are looked at
  std::size_t buffer_size_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_file_end_ = false;
  bool in_sync_ = false;
  std::uint64_t consumed_ = 0;
  std::uint64_t resyncs_ = 0;
  const std::atomic<bool>* cancel_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace tarvix
