#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "platform/cards.h"
#include "platform/mount_table.h"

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

// A partition's removable flag and its device node belong to its disk, the folder above it.
std::string DiskFolderOf(const std::string& device_folder) {
  return Exists(device_folder + "/partition") ? ParentOf(device_folder) : device_folder;
}

bool IsRemovable(const std::string& device_folder) {
  return ReadFirstLine(DiskFolderOf(device_folder) + "/removable") == "1";
}

std::string WithoutTrailingSlash(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// The bus a sysfs device folder is on, from its subsystem link ("../../bus/usb" gives "usb"); empty
// for class devices such as disks and hosts.
std::string BusOfFolder(const std::string& folder) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink((folder + "/subsystem").c_str(), target, sizeof target - 1);
  if (length <= 0) return {};
  const std::string link(target, static_cast<std::size_t>(length));
  return BaseName(ParentOf(link)) == "bus" ? BaseName(link) : std::string();
}

// Embedded MMC storage soldered to the board reports the card type "MMC"; SD cards report "SD".
bool IsEmbeddedMmc(const std::string& mmc_card_folder) { return ReadFirstLine(mmc_card_folder + "/type") == "MMC"; }

}  // namespace

CardReader CardReaderOf(const std::string& sysfs_device_folder, const std::string& sysfs_root) {
  const std::string top = RealPath(sysfs_root);
  std::string folder = RealPath(sysfs_device_folder);
  if (top.empty() || folder.empty()) return CardReader::None;
  // The nearest USB or MMC device above the disk decides: an SD card reader on USB may itself be an MMC host.
  for (; folder.size() > top.size() && folder.compare(0, top.size(), top) == 0; folder = ParentOf(folder)) {
    const std::string bus = BusOfFolder(folder);
    if (bus == "mmc") return IsEmbeddedMmc(folder) ? CardReader::None : CardReader::SdSlot;
    if (bus == "usb") return IsRemovable(sysfs_device_folder) ? CardReader::Usb : CardReader::None;
  }
  return CardReader::None;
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
    if (folder.empty()) continue;
    const CardReader reader = CardReaderOf(folder, system.sysfs);
    // Card slots often call their cards fixed; the slot is what makes the medium removable.
    if (reader != CardReader::SdSlot && !IsRemovable(folder)) continue;
    if (std::find(devices_seen.begin(), devices_seen.end(), folder) != devices_seen.end()) continue;
    devices_seen.push_back(folder);
    found.push_back({WithoutTrailingSlash(mount.mount_point), system.dev + "/" + DeviceName(folder),
                     system.dev + "/" + DeviceName(DiskFolderOf(folder)), reader});
  }
  return found;
}

std::vector<RemovableMount> EnumerateCardMounts(const CardSystem& system) {
  std::vector<RemovableMount> cards = RemovableMounts(system);
  cards.erase(std::remove_if(cards.begin(), cards.end(), [](const RemovableMount& m) { return !m.IsCard(); }),
              cards.end());
  return cards;
}

std::vector<std::string> EnumerateCards(const CardSystem& system) {
  std::vector<std::string> roots;
  for (RemovableMount& card : EnumerateCardMounts(system)) roots.push_back(std::move(card.root));
  return roots;
}

}  // namespace tarvix
