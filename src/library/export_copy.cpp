#include "library/export_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/temporary_file.h"

namespace tarvix {

namespace {

// Large blocks: recordings run to hundreds of megabytes, often read from a slow card.
constexpr std::size_t kCopyBlockSize = 1 << 20;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when closing reports an error (a delayed write failure).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || close(fd) == 0;
  }

 private:
  int fd_;
};

// Copies until the source ends; false on a read or write error.
bool CopyAll(int from, int to) {
  std::vector<char> block(kCopyBlockSize);
  for (;;) {
    const ssize_t got = read(from, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, block.data(), static_cast<std::size_t>(got))) return false;
  }
}

}  // namespace

bool ExportRecording(const std::string& source_path, const std::string& export_folder, const std::string& name) {
  if (source_path.empty() || name.empty()) return false;
  const std::string folder = export_folder.empty() || export_folder.back() == '/' ? export_folder : export_folder + "/";
  FileDescriptor source(open(source_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return false;

  std::string part_path;
  FileDescriptor part(CreateTemporaryFile(folder, ".part", part_path));
  if (part.get() < 0) return false;
  // On the disk before it takes the recording's name, so a crash cannot leave a short file under that name.
  bool copied = CopyAll(source.get(), part.get()) && fsync(part.get()) == 0;
  copied = part.Close() && copied;
  copied = copied && std::rename(part_path.c_str(), (folder + name).c_str()) == 0;
  if (!copied) {
    unlink(part_path.c_str());
    return false;
  }
  // The new name on the disk too, so that a crash right after a successful export keeps the copy.
  SyncFolder(folder);
  return true;
}

}  // namespace tarvix
