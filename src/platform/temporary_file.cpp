#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>
#include <cerrno>
#include <cstdio>

namespace tarvix {

namespace {

constexpr long long kUnfinishedSeconds = 2 * 60;  // a live writer touches its file more often than this
constexpr long long kAbandonedSeconds = 24 * 60 * 60;

// The process number in ".tarvix-<pid>-<n>...", or -1 when the name is not one of ours.
long long ProcessOfTemporaryName(const std::string& name) {
  static const std::string kPrefix = ".tarvix-";
  if (name.rfind(kPrefix, 0) != 0) return -1;
  std::size_t at = kPrefix.size(), digits = 0;
  long long pid = 0;
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 10; ++at, ++digits)
    pid = pid * 10 + (name[at] - '0');
  if (digits == 0 || at >= name.size() || name[at] != '-') return -1;
  const std::size_t serial_start = ++at;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
  if (at == serial_start || (at < name.size() && name[at] != '.')) return -1;
  return pid;
}

bool ProcessIsGone(long long pid) {
  return pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
         (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Once a run for each folder: a folder is looked at before the first temporary file goes into it.
void RemoveStaleOnce(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> cleaned;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!cleaned.insert(folder).second) return;
  }
  RemoveStaleTemporaryFiles(folder, static_cast<long long>(std::time(nullptr)));
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& folder, long long now) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const long long pid = ProcessOfTemporaryName(name);
    if (pid < 0) continue;
    struct stat status {};
    // Never through a link, never a folder: only files of ours.
    if (fstatat(dirfd(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    const long long untouched = now - static_cast<long long>(status.st_mtime);
    const bool stale = untouched >= kAbandonedSeconds || (untouched >= kUnfinishedSeconds && ProcessIsGone(pid));
    if (stale && unlinkat(dirfd(dir), name.c_str(), 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

int CreateTemporaryFile(const std::string& folder, const std::string& suffix, std::string& path, int mode) {
  RemoveStaleOnce(folder);
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = folder + ".tarvix-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + suffix;
    // By default 0666, so that the finished file gets the same access rights as any other new file under the umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // no progress, and no reason given
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

namespace {

// Renames without replacing; where the file system cannot tell (no RENAME_NOREPLACE), a hard link does the same,
// and where neither exists the name was just found free and a plain rename is the best left.
int MoveIntoFreeName(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return errno;
  if (access(to.c_str(), F_OK) == 0) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string FolderWithSlash(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int WriteNewFile(const std::string& path, const std::string& bytes) {
  const std::string folder = FolderWithSlash(path);
  std::string temp_path;
  const int fd = CreateTemporaryFile(folder, ".part", temp_path);
  if (fd < 0) return errno;
  int error = 0;
  if (!WriteAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = MoveIntoFreeName(temp_path, path);
  if (error != 0) {
    unlink(temp_path.c_str());
    return error;
  }
  SyncFolder(folder);
  return 0;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace tarvix
