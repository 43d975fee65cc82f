#pragma once
// SHA-256 of files (Nettle's implementation), for the evidence package and its check.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarvix {

struct FileDigest {
  std::string sha256;  // 64 lower-case hex digits
  std::uint64_t size = 0;
};

// Told the bytes done so far after each block; returns false to stop (the result is then nothing).
using BytesDone = std::function<bool(std::uint64_t bytes)>;

// Hashes the whole file. With `from_device`, the file's cached pages are dropped first, so that what is hashed is
// read from the disk or card again, not remembered from the write. Nothing when it cannot be read whole.
std::optional<FileDigest> HashFile(const std::string& path, bool from_device = false, const BytesDone& done = {});

// Copies `source` to `destination` (created, never over an existing file), hashing what was read, and puts the
// copy on the disk. Nothing when either cannot be read or written whole.
std::optional<FileDigest> CopyAndHash(const std::string& source, const std::string& destination,
                                      const BytesDone& done = {});

}  // namespace tarvix
