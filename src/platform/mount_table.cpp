/*
 * Parses the kernel's mount table into entries and finds which mount holds a path. ReadMountTable
 * splits and decodes the lines; MountPointOf compares a resolved path with the resulting mount
 * points. No state is kept, so a list shows the mounts as they were when read.
 */
#include "platform/mount_table.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvix {

namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// "8:1" gives 8 and 1; "8:", ":1" and "8x:1" are refused. The outputs are written only on success.
bool ParseDeviceNumbers(const std::string& text, unsigned& major, unsigned& minor) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  char* end = nullptr;
  const unsigned long maj = std::strtoul(text.c_str(), &end, 10);
  if (end != text.c_str() + colon) return false;
  const unsigned long min = std::strtoul(text.c_str() + colon + 1, &end, 10);
  if (*end != '\0') return false;
  major = static_cast<unsigned>(maj);
  minor = static_cast<unsigned>(min);
  return true;
}

// mountinfo: id parent major:minor root mount-point options [optional fields...] - type source super-options
bool ParseMountLine(const std::string& line, MountEntry& entry) {
  std::istringstream fields(line);
  std::string id, parent, numbers, root, mount_point, options, field;
  if (!(fields >> id >> parent >> numbers >> root >> mount_point >> options)) return false;
  // The number of optional fields varies and may be zero, so the lone "-" is the only reliable
  // mark of where the type begins.
  while (fields >> field && field != "-") {
  }
  if (field != "-") return false;
  std::string fs_type, source;
  if (!(fields >> fs_type)) return false;
  // A missing source is tolerated and stays empty.
  fields >> source;
  if (!ParseDeviceNumbers(numbers, entry.major, entry.minor)) return false;
  // Decoding comes after splitting: a space in a mount point is written as \040, and decoding it
  // earlier would break the field in two.
  entry.root = DecodeMountField(root);
  entry.mount_point = DecodeMountField(mount_point);
  entry.fs_type = DecodeMountField(fs_type);
  entry.source = DecodeMountField(source);
  return true;
}

}  // namespace

std::vector<MountEntry> ReadMountTable(const std::string& mountinfo_path) {
  std::vector<MountEntry> mounts;
  std::ifstream in(mountinfo_path);
  std::string line;
  while (std::getline(in, line)) {
    MountEntry entry;
    if (ParseMountLine(line, entry)) mounts.push_back(std::move(entry));
  }
  return mounts;
}

std::string DecodeMountField(std::string_view field) {
  std::string decoded;
  decoded.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      // Three octal digits make one byte: \040 is 0*64 + 4*8 + 0 = 32, a space. An incomplete
      // escape is copied unchanged.
      decoded += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      decoded += field[i];
    }
  }
  return decoded;
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
  // "/media/card2" is not below "/media/card", since the character after the prefix is "2" and not
  // a slash. A folder ending in a slash, such as "/", already stops at a component border.
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

std::string MountPointOf(const std::string& path, const std::vector<MountEntry>& mounts) {
  std::string real = path;
  // realpath allocates the result, which must be freed here.
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  std::string best;
  for (const MountEntry& mount : mounts) {
    if (mount.mount_point.empty() || !IsAtOrBelow(real, mount.mount_point)) continue;
    // With equal lengths the later entry wins. For "/media/card/a", "/media/card" beats "/".
    if (mount.mount_point.size() >= best.size()) best = mount.mount_point;
  }
  return best;
}

}  // namespace tarvix
