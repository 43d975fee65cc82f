#pragma once
// Memory cards: mounted partitions of card readers, that is removable drives on the USB bus (a card in
// a USB card reader) and cards in SD/MMC slots. A card is known by its root, the folder it is mounted on.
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

// The kind of card reader a block device sits in.
enum class CardReader {
  None,    // no card reader: a fixed disk, built-in eMMC storage, or a removable drive on another bus
  Usb,     // a removable drive below a USB device: a card in a USB card reader, or a USB stick
  SdSlot,  // a card on the MMC bus: a built-in or PCI SD slot, whatever its removable flag says
};

struct RemovableMount {
  std::string root;    // mount point, without trailing '/' (except for "/" itself)
  std::string device;  // block device node of what is mounted, for example /dev/sdb1
  std::string disk;    // block device node of the whole disk, for example /dev/sdb (device itself when unpartitioned)
  CardReader reader = CardReader::None;
  bool IsCard() const { return reader != CardReader::None; }
};

// Mounted removable media of every bus, one mount each, in the order of their roots: devices whose
// disk has the removable flag, and cards on the MMC bus.
std::vector<RemovableMount> RemovableMounts(const CardSystem& system = {});

// The cards (mounted media in card readers) as a list of card roots in a stable order; entry 0 is
// the first card. Queries the system anew each time.
std::vector<std::string> EnumerateCards(const CardSystem& system = {});
// Like EnumerateCards, keeping each card's block devices.
std::vector<RemovableMount> EnumerateCardMounts(const CardSystem& system = {});

// The card reader of a block device, from its sysfs folder (a disk or a partition).
CardReader CardReaderOf(const std::string& sysfs_device_folder, const std::string& sysfs_root);

// Entry `index` of a card list, or nothing when the list has no such entry.
inline std::optional<std::string> GetEntry(const std::vector<std::string>& cards, std::size_t index) {
  if (index >= cards.size()) return std::nullopt;
  return cards[index];
}

}  // namespace tarvix
