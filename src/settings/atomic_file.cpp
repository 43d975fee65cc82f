/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target,
 * since a rename is atomic only within one file system.
 */
#include "settings/atomic_file.h"

#include <unistd.h>

#include <cstdio>

#include "platform/temporary_file.h"

namespace tarvix {

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string folder = FolderOf(path);
  std::string temp_path;
  const int fd = CreateTemporaryFile(folder + "/", ".tmp", temp_path);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  // The descriptor is closed even after a failed write, and a close error also blocks the rename.
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temp_path.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp_path.c_str());
    return false;
  }
  SyncFolder(folder);  // makes the rename itself durable
  return true;
}

}  // namespace tarvix
