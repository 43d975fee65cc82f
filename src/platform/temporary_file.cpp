/*
 * Makes uniquely named files, writes whole buffers to them and flushes folders. The descriptor
 * from CreateTemporaryFile goes to WriteAll, and closing it is left to the caller, as is removing
 * a file whose writing failed.
 */
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tarvix {

int CreateTemporaryFile(const std::string& folder, const std::string& suffix, std::string& path) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = folder + ".tarvix-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + suffix;
    // 0666 so that the finished file gets the same access rights as any other new file under the umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name that is already taken leads to another try, with the next serial number.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // write may take fewer bytes than asked, so the rest goes out in further rounds.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace tarvix
