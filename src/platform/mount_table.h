#pragma once
// The kernel's table of mounted file systems (/proc/self/mountinfo), and the mount that holds a path.
#include <string>
#include <string_view>
#include <vector>

namespace tarvix {

struct MountEntry {
  unsigned major = 0;       // device number of the mounted file system
  unsigned minor = 0;
  std::string root;         // folder of the file system mounted here ("/" for the whole file system)
  std::string mount_point;  // where it is mounted, escapes decoded
  std::string fs_type;
  std::string source;       // usually the block device, for example /dev/sdb1
};

// Entries of a mountinfo file in its order; unreadable files and malformed lines give nothing.
std::vector<MountEntry> ReadMountTable(const std::string& mountinfo_path);

// Undoes the kernel's octal escapes (\040 for a space, \011, \012, \134 for a backslash).
std::string DecodeMountField(std::string_view field);

// Whether the path is the folder itself or lies below it, compared by whole path components.
bool IsAtOrBelow(const std::string& path, const std::string& folder);

// The mount point of the file system that holds the path: the longest mount point that is the
// path or one of its parent folders; empty when none is. The path is taken as given when it
// cannot be resolved to its real location.
std::string MountPointOf(const std::string& path, const std::vector<MountEntry>& mounts);

}  // namespace tarvix
