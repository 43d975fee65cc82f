#include "library/export_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "language/text_catalog.h"
#include "platform/error_reason.h"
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

// Why a copy stopped: 0 when it is complete, an errno value, or kStopped when it was asked to stop.
constexpr int kStopped = -1;

// Copies until the source ends, telling `report` the share done of `size` bytes.
int CopyAll(int from, int to, off_t size, ProgressReport& report, const std::atomic<bool>& cancel) {
  std::vector<char> block(kCopyBlockSize);
  off_t copied = 0;
  for (;;) {
    if (cancel) return kStopped;
    const ssize_t got = read(from, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (!WriteAll(to, block.data(), static_cast<std::size_t>(got))) return errno;
    copied += got;
    if (size > 0) report.Update(static_cast<double>(copied) / static_cast<double>(size));
  }
}

ClipResult Failure(const std::string& what, int error) {
  ClipResult result;
  result.outcome = ClipOutcome::kFailed;
  result.message = what + ": " + ErrorReason(error) + ".";
  return result;
}

}  // namespace

ClipResult CopyRecording(const std::string& source_path, const std::string& export_folder, const std::string& name,
                         const ClipProgressCallback& progress, const std::atomic<bool>& cancel) {
  const std::string folder = export_folder.empty() || export_folder.back() == '/' ? export_folder : export_folder + "/";
  const std::string failed = FillText(Tr("The recording %s could not be copied to %s"), {name, folder});
  if (source_path.empty() || name.empty()) return Failure(failed, ENOENT);
  FileDescriptor source(open(source_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return Failure(FillText(Tr("The recording %s could not be read"), {source_path}), errno);
  struct stat status {};
  if (fstat(source.get(), &status) != 0)
    return Failure(FillText(Tr("The recording %s could not be read"), {source_path}), errno);

  std::string part_path;
  FileDescriptor part(CreateTemporaryFile(folder, ".part", part_path));
  if (part.get() < 0) return Failure(failed, errno);
  ProgressReport report(progress);
  // On the disk before it takes the recording's name, so a crash cannot leave a short file under that name.
  int error = CopyAll(source.get(), part.get(), status.st_size, report, cancel);
  if (error == 0 && fsync(part.get()) != 0) error = errno;
  if (!part.Close() && error == 0) error = errno;
  if (error == 0 && std::rename(part_path.c_str(), (folder + name).c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(part_path.c_str());
    if (error != kStopped) return Failure(failed, error);
    ClipResult stopped;
    stopped.outcome = ClipOutcome::kCancelled;
    return stopped;
  }
  // The new name on the disk too, so that a crash right after a successful export keeps the copy.
  SyncFolder(folder);
  report.Done();
  ClipResult done;
  done.outcome = ClipOutcome::kDone;
  done.files.push_back(folder + name);
  return done;
}

bool ExportRecording(const std::string& source_path, const std::string& export_folder, const std::string& name) {
  const std::atomic<bool> never{false};
  return CopyRecording(source_path, export_folder, name, {}, never).outcome == ClipOutcome::kDone;
}

}  // namespace tarvix
