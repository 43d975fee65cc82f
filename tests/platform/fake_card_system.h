#pragma once
// A fake sysfs tree and mount table in a temporary folder, with block devices on chosen buses,
// so that card detection can be tested without real hardware.
#include <string>

#include "platform/cards.h"
#include "support/temp_dir.h"

namespace tarvix::test {

enum class Bus { Usb, Mmc, Sata };

struct FakeDisk {
  std::string name;         // kernel name of the disk, for example "sdb"
  Bus bus = Bus::Usb;
  bool removable = true;
  bool partitioned = true;  // mounted through partition 1, or the whole disk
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

  CardSystem system() const;
  const TempDir& temp() const { return temp_; }

 private:
  std::string AddDevice(const FakeDisk& disk);
  void WriteMountLine(const std::string& numbers, const std::string& root_in_fs, const std::string& mount_point,
                      const std::string& device);

  TempDir temp_;
  int next_minor_ = 1;
  int next_mount_id_ = 100;
  std::string last_numbers_;
  std::string last_device_;
};

// Escapes a mount point the way the kernel writes it into the mount table.
std::string EscapeMountField(const std::string& text);

}  // namespace tarvix::test
