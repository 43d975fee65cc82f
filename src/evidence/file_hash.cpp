/*
 * Reads files through one 1 MiB buffer, so memory use stays the same however long a recording is,
 * and feeds each block to SHA-256. One function only hashes, the other also writes what it reads
 * to a new file. Both give a digest only when reading reached the end of the file and no callback
 * stopped it.
 */
#include "evidence/file_hash.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/temporary_file.h"

namespace tarvix {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

class Sha256 {
 public:
  Sha256() { sha256_init(&context_); }
  void Add(const char* data, std::size_t size) {
    sha256_update(&context_, size, reinterpret_cast<const std::uint8_t*>(data));
  }
  // Nettle resets the context when it hands out the digest, so call this once, after the last Add.
  // Each byte gives its high half first: 0xa7 becomes "a7".
  std::string HexDigest() {
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context_, sizeof digest, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
      hex += kHex[byte >> 4];
      hex += kHex[byte & 15];
    }
    return hex;
  }

 private:
  sha256_ctx context_;
};

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

std::optional<FileDigest> HashFile(const std::string& path, bool from_device, const BytesDone& done) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Length 0 means up to the end of the file. The kernel drops only pages already written out, so
  // a fresh copy must be synced first, as CopyAndHash does with fsync.
  if (from_device) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  std::vector<char> buffer(kBlockSize);
  Sha256 hash;
  FileDigest digest;
  ssize_t got = 0;
  bool stopped = false;
  while (!stopped && (got = ReadSome(fd, buffer.data(), buffer.size())) > 0) {
    hash.Add(buffer.data(), static_cast<std::size_t>(got));
    digest.size += static_cast<std::uint64_t>(got);
    stopped = done && !done(digest.size);
  }
  close(fd);
  if (got < 0 || stopped) return std::nullopt;
  digest.sha256 = hash.HexDigest();
  return digest;
}

std::optional<FileDigest> CopyAndHash(const std::string& source, const std::string& destination,
                                      const BytesDone& done) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return std::nullopt;
  const int out = open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    close(in);
    return std::nullopt;
  }
  std::vector<char> buffer(kBlockSize);
  Sha256 hash;
  FileDigest digest;
  ssize_t got = 0;
  bool written = true;
  while (written && (got = ReadSome(in, buffer.data(), buffer.size())) > 0) {
    hash.Add(buffer.data(), static_cast<std::size_t>(got));
    digest.size += static_cast<std::uint64_t>(got);
    written = WriteAll(out, buffer.data(), static_cast<std::size_t>(got)) && (!done || done(digest.size));
  }
  // A read error leaves got at -1 and a stop leaves it positive; only 0 means the source was read
  // to its end.
  const bool complete = written && got == 0 && fsync(out) == 0;
  close(in);
  // close(out) stands first so that it runs even when the copy is incomplete.
  if (close(out) != 0 || !complete) return std::nullopt;
  digest.sha256 = hash.HexDigest();
  return digest;
}

}  // namespace tarvix
