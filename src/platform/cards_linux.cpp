#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "platform/cards.h"
#include "platform/mount_table.h"
#include "settings/location_state.h"

namespace tarvix {

namespace {

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string RealPath(const std::string& path) {
  std::string real;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  return real;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// File systems that live in user space report a device number of 0; their source names the device.
bool DeviceNumbersOf(const MountEntry& mount, unsigned& major, unsigned& minor) {
  major = mount.major;
  minor = mount.minor;
  if (major != 0) return true;
  struct stat info {};
  if (mount.source.empty() || mount.source.front() != '/' || ::stat(mount.source.c_str(), &info) != 0 ||
      !S_ISBLK(info.st_mode))
    return false;
  major = ::major(info.st_rdev);
  minor = ::minor(info.st_rdev);
  return true;
}

// The kernel name of the device (sdb1), from its uevent or else its folder name.
std::string DeviceName(const std::string& device_folder) {
  std::ifstream in(device_folder + "/uevent");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 8, "DEVNAME=") == 0 && line.size() > 8) return line.substr(8);
  return BaseName(device_folder);
}

// A partition's removable flag is kept by its disk, the folder above it.
bool IsRemovable(const std::string& device_folder) {
  const std::string disk = Exists(device_folder + "/partition") ? ParentOf(device_folder) : device_folder;
  return ReadFirstLine(disk + "/removable") == "1";
}

std::string WithoutTrailingSlash(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

}  // namespace

bool IsOnUsbBus(const std::string& sysfs_device_folder, const std::string& sysfs_root) {
  const std::string top = RealPath(sysfs_root);
  std::string folder = RealPath(sysfs_device_folder);
  if (top.empty() || folder.empty()) return false;
  while (folder.size() > top.size() && folder.compare(0, top.size(), top) == 0) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink((folder + "/subsystem").c_str(), target, sizeof target - 1);
    if (length > 0 && BaseName(std::string(target, static_cast<std::size_t>(length))) == "usb") return true;
    folder = ParentOf(folder);
  }
  return false;
}

std::vector<RemovableMount> RemovableMounts(const CardSystem& system) {
  std::vector<RemovableMount> found;
  std::vector<std::string> devices_seen;
  std::vector<MountEntry> mounts = ReadMountTable(system.mountinfo);
  // Sorted by mount point, so the order does not depend on when each card was mounted.
  std::sort(mounts.begin(), mounts.end(),
            [](const MountEntry& a, const MountEntry& b) { return a.mount_point < b.mount_point; });
  for (const MountEntry& mount : mounts) {
    if (mount.root != "/" || mount.mount_point.empty()) continue;  // bind mounts of a sub-folder
    unsigned major = 0, minor = 0;
    if (!DeviceNumbersOf(mount, major, minor)) continue;
    const std::string folder =
        RealPath(system.sysfs + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor));
    if (folder.empty() || !IsRemovable(folder)) continue;
    if (std::find(devices_seen.begin(), devices_seen.end(), folder) != devices_seen.end()) continue;
    devices_seen.push_back(folder);
    found.push_back({WithoutTrailingSlash(mount.mount_point), system.dev + "/" + DeviceName(folder),
                     IsOnUsbBus(folder, system.sysfs)});
  }
  return found;
}

std::vector<RemovableMount> EnumerateCardMounts(const CardSystem& system) {
  std::vector<RemovableMount> cards = RemovableMounts(system);
  cards.erase(std::remove_if(cards.begin(), cards.end(), [](const RemovableMount& m) { return !m.usb; }), cards.end());
  if (!cards.empty()) Location().card_detected = true;
  return cards;
}

std::vector<std::string> EnumerateCards(const CardSystem& system) {
  std::vector<std::string> roots;
  for (RemovableMount& card : EnumerateCardMounts(system)) roots.push_back(std::move(card.root));
  return roots;
}

}  // namespace tarvix
