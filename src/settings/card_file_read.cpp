#include "settings/card_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace tarvix {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Why `name` in `folder` could not be opened: nothing there, or something that is refused (a link, a file where a
// folder should be, no permission).
CardFileStatus StatusOfOpenError(int folder, const char* name) {
  const int error = errno;
  if (error == ENOENT) return CardFileStatus::Missing;
  struct stat info {};
  if (error == ENOTDIR && fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return CardFileStatus::Missing;
  return CardFileStatus::NotReadable;
}

// Reads at most limit + 1 bytes, so that a file that grew past the bound since fstat is still refused.
bool ReadBounded(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char buffer[4096];
  while (bytes.size() <= limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

}  // namespace

CardFileRead ReadSmallCardFile(const std::string& root, const std::vector<std::string>& names, std::size_t max_bytes) {
  CardFileRead result;
  if (root.empty() || names.empty()) return result;
  // The root is where the card is (a mount point or a folder the user chose); below it no link is followed.
  auto folder = std::make_unique<Descriptor>(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder->get() < 0) {
    result.status = StatusOfOpenError(AT_FDCWD, root.c_str());
    return result;
  }
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    auto next = std::make_unique<Descriptor>(
        openat(folder->get(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next->get() < 0) {
      result.status = StatusOfOpenError(folder->get(), names[i].c_str());
      return result;
    }
    folder = std::move(next);
  }
  // O_NONBLOCK: opening a pipe or a device must not wait; such a file is refused just after by its type.
  const Descriptor file(openat(folder->get(), names.back().c_str(),
                               O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    result.status = StatusOfOpenError(folder->get(), names.back().c_str());
    return result;
  }
  struct stat info {};
  result.status = CardFileStatus::NotReadable;
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > max_bytes) return result;
  if (!ReadBounded(file.get(), max_bytes, result.bytes)) {
    result.bytes.clear();
    return result;
  }
  result.status = CardFileStatus::Read;
  return result;
}

}  // namespace tarvix
