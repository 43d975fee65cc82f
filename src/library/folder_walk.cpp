/*
 * Lists folders through one loop, ForEachEntry, which classifies each directory entry and hands it
 * to a visitor. FileNamesIn keeps the bare names of one folder, while FilesBelow recurses and
 * keeps full paths. FilesBelow first looks up the device of the starting folder, and each folder
 * below is compared with it before it is entered. An entry or folder that cannot be examined is
 * left out and the rest of the listing goes on.
 */
#include "library/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "library/recording_name.h"

namespace tarvix {

namespace {

// Neither covers devices, sockets, dangling links and links to folders; both visitors ignore it.
enum class EntryKind { File, Folder, Neither };

// unique_ptr calls its deleter only for a non-null pointer, so a failed opendir() never reaches
// closedir().
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Links count as files when they lead to a regular file, and never as folders.
EntryKind KindOfEntry(const std::string& path, unsigned char type) {
  switch (type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK: {
      struct stat target {};
      return ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) ? EntryKind::File : EntryKind::Neither;
    }
    // Some file systems do not report a type in the directory entry. lstat() is used so that a
    // link is seen as a link and goes through the DT_LNK case, which does not recurse further.
    case DT_UNKNOWN: {
      struct stat entry {};
      if (::lstat(path.c_str(), &entry) != 0) return EntryKind::Neither;
      if (S_ISREG(entry.st_mode)) return EntryKind::File;
      if (S_ISDIR(entry.st_mode)) return EntryKind::Folder;
      if (S_ISLNK(entry.st_mode)) return KindOfEntry(path, DT_LNK);
      return EntryKind::Neither;
    }
    default: return EntryKind::Neither;
  }
}

// Calls visit(name, full path, kind) for each entry of the folder except "." and "..".
template <typename Visit>
void ForEachEntry(const std::string& folder, HiddenFiles hidden, Visit&& visit) {
  // An empty folder means the working directory, and the paths built below are then bare names.
  // FilesBelow returns early for an empty folder, so only FileNamesIn can get here with one.
  DirHandle dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    // Without this the walk would enter "." again and again, and climb out through "..".
    if (IsDotOrDotDot(entry->d_name)) continue;
    if (hidden == HiddenFiles::Excluded && entry->d_name[0] == '.') continue;
    std::string path = JoinPathParts(folder, entry->d_name);
    const EntryKind kind = KindOfEntry(path, entry->d_type);
    visit(entry->d_name, std::move(path), kind);
  }
}

// Holds references, so the device function and the output list must outlive the walk; FilesBelow
// guarantees this by finishing the walk within one call.
struct Walk {
  HiddenFiles hidden;
  const FolderDevice& device_of;
  std::uint64_t device;  // of the folder the walk started from
  std::vector<std::string>& out;
};

// A folder whose device cannot be determined counts as foreign and is not entered.
bool StaysOnDevice(const Walk& walk, const std::string& folder) {
  const std::optional<std::uint64_t> device = walk.device_of(folder);
  return device && *device == walk.device;
}

// Each level keeps its directory open while it recurses, so the number of open handles grows with
// the folder depth. The path is moved only in the file branch and is still intact for the folder
// tests.
void CollectFilesBelow(const Walk& walk, const std::string& folder) {
  ForEachEntry(folder, walk.hidden, [&](const char* name, std::string path, EntryKind kind) {
    if (kind == EntryKind::File) walk.out.push_back(std::move(path));
    else if (kind == EntryKind::Folder && !IsTrashFolderName(name) && StaysOnDevice(walk, path))
      CollectFilesBelow(walk, path);
  });
}

}  // namespace

std::vector<std::string> FileNamesIn(const std::string& folder, HiddenFiles hidden) {
  std::vector<std::string> names;
  ForEachEntry(folder, hidden, [&](const char* name, const std::string&, EntryKind kind) {
    if (kind == EntryKind::File) names.emplace_back(name);
  });
  return names;
}

std::optional<std::uint64_t> DeviceOfFolder(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_dev);
}

std::vector<std::string> FilesBelow(const std::string& folder, HiddenFiles hidden, const FolderDevice& device_of) {
  std::vector<std::string> files;
  if (folder.empty()) return files;
  const std::optional<std::uint64_t> device = device_of(folder);
  if (!device) return files;
  CollectFilesBelow(Walk{hidden, device_of, *device, files}, folder);
  return files;
}

}  // namespace tarvix
