#pragma once
// A fake sysfs tree and mount table in a temporary folder, with block devices on chosen buses laid
// out as the kernel lays them out, so that card detection can be tested without real hardware.
#include <string>

#include "platform/cards.h"
#include "support/temp_dir.h"

namespace tarvix::test {

enum class Bus {
  Usb,   // a USB mass-storage device (card reader, stick or disk): .../usb2/2-1/2-1:1.0/host6/.../block/sdb
  Mmc,   // a card on a PCI SD host controller: .../0000:02:00.0/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0
  Sata,  // a disk on a SATA controller: .../0000:00:17.0/ata1/host0/.../block/sda
  Nvme,  // an NVMe disk: .../0000:3d:00.0/nvme/nvme0/nvme0n1
};

struct FakeDisk {
  std::string name;         // kernel name of the disk, for example "sdb" or "mmcblk0"
  Bus bus = Bus::Usb;
  bool removable = true;    // the disk's removable flag
  bool partitioned = true;  // mounted through partition 1, or the whole disk
  std::string mmc_type = "SD";  // the card type an MMC-bus device reports ("MMC" for built-in eMMC)
};

class FakeCardSystem {
 public:
  FakeCardSystem();

  // Adds the disk and mounts it on a new folder <temp>/media/<label>; returns that folder.
  std::string AddMountedDisk(const FakeDisk& disk, const std::string& label);
  // Mounts the disk added last once more on another folder (mount point taken as given).
  void MountAgain(const std::string& mount_point, const std::string& root_in_fs = "/");
  // Appends a raw line to the mount table.
  void AddMountLine(const std::string& line);
  // Takes the mount on this folder out of the mount table, as unmounting does; the device stays.
  void Unmount(const std::string& mount_point);

  CardSystem system() const;
  const TempDir& temp() const { return temp_; }

 private:
  std::string AddDevice(const FakeDisk& disk);
  void WriteMountLine(const std::string& numbers, const std::string& root_in_fs, const std::string& mount_point,
                      const std::string& device);

  TempDir temp_;
  int next_port_ = 1;        // USB ports, SATA ports and their SCSI hosts
  int next_sd_minor_ = 0;    // sd disks of either bus take 16 numbers each
  int next_mmc_ = 0;       // MMC hosts and mmcblk minors
  int next_nvme_minor_ = 0;
  int next_mount_id_ = 100;
  std::string last_numbers_;
  std::string last_device_;
};

// Escapes a mount point the way the kernel writes it into the mount table.
std::string EscapeMountField(const std::string& text);

}  // namespace tarvix::test
