#pragma once
// SHA-256 of files (Nettle's implementation), for the evidence package and its check.
#include <cstdint>
#include <optional>
#include <string>

namespace tarvix {

struct FileDigest {
  std::string sha256;  // 64 lower-case hex digits
  std::uint64_t size = 0;
};

// Hashes the whole file. With `from_device`, the file's cached pages are dropped first, so that what is hashed is
// read from the disk or card again, not remembered from the write. Nothing when it cannot be read whole.
std::optional<FileDigest> HashFile(const std::string& path, bool from_device = false);

// Copies `source` to `destination` (created, never over an existing file), hashing what was read, and puts the
// copy on the disk. Nothing when either cannot be read or written whole.
std::optional<FileDigest> CopyAndHash(const std::string& source, const std::string& destination);

}  // namespace tarvix
