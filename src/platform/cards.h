#pragma once
// Memory cards: mounted partitions of removable block devices, and which of them sit on the USB bus
// (a card in a USB card reader). A card is known by its root, the folder it is mounted on.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

// Where the system's device and mount information is read; tests point these at fake trees.
struct CardSystem {
  std::string sysfs = "/sys";
  std::string mountinfo = "/proc/self/mountinfo";
  std::string dev = "/dev";
};

struct RemovableMount {
  std::string root;    // mount point, without trailing '/' (except for "/" itself)
  std::string device;  // block device node, for example /dev/sdb1
  bool usb = false;    // the device sits below a USB host
};

// Mounted removable block devices of every bus, one mount each, in the order of their roots.
std::vector<RemovableMount> RemovableMounts(const CardSystem& system = {});

// The cards (removable drives on the USB bus) as a list of card roots in a stable order; entry 0 is
// the first card. Queries the system anew each time and sets the card-detected flag of the
// location state when it finds a card.
std::vector<std::string> EnumerateCards(const CardSystem& system = {});
// Like EnumerateCards, keeping each card's block device.
std::vector<RemovableMount> EnumerateCardMounts(const CardSystem& system = {});

// Whether the sysfs folder of a block device lies below a USB device.
bool IsOnUsbBus(const std::string& sysfs_device_folder, const std::string& sysfs_root);

// Entry `index` of a card list, or nothing when the list has no such entry.
inline std::optional<std::string> GetEntry(const std::vector<std::string>& cards, std::size_t index) {
  if (index >= cards.size()) return std::nullopt;
  return cards[index];
}

}  // namespace tarvix
