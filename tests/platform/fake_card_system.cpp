/*
 * Builds a sysfs tree and a mount table as plain files under one temporary folder and hands out
 * their paths through system(). A disk starts in AddDevice, which makes the chain of parent
 * folders for its bus, writes the disk and partition nodes, and leaves the numbers and /dev path
 * of the node to mount in last_numbers_ and last_device_. AddMountedDisk turns these into a mount
 * line, and MountAgain reuses them, so it needs a disk added first. Counters in the object keep
 * ports, minors and mount ids apart between disks.
 */
#include "platform/fake_card_system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/mount_table.h"

namespace fs = std::filesystem;

namespace tarvix::test {

namespace {

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << content;
}

// sysfs links are relative ("../../bus/usb"); the code under test must follow them as they are.
void LinkRelative(const fs::path& target, const fs::path& link) {
  fs::create_directories(link.parent_path());
  // Shared folders such as pci0000:00 pass through here again with later disks, and create_symlink
  // would throw on a link that exists. The first link stays, even if a later call names another
  // target.
  if (!fs::is_symlink(link)) fs::create_symlink(fs::relative(target, link.parent_path()), link);
}

// A device folder, with its subsystem link into a bus or a class as sysfs has one for every device.
fs::path Device(const fs::path& folder, const fs::path& subsystem) {
  fs::create_directories(folder);
  LinkRelative(subsystem, folder / "subsystem");
  return folder;
}

// A disk or partition node: its numbers, its uevent and its class.
void BlockDevice(const fs::path& sys, const fs::path& folder, const std::string& name, int major, int minor,
                 bool partition) {
  Device(folder, sys / "class/block");
  const std::string numbers = std::to_string(major) + ":" + std::to_string(minor);
  WriteFile(folder / "dev", numbers + "\n");
  WriteFile(folder / "uevent", "MAJOR=" + std::to_string(major) + "\nMINOR=" + std::to_string(minor) +
                                   "\nDEVNAME=" + name + "\nDEVTYPE=" + (partition ? "partition" : "disk") +
                                   (partition ? "\nPARTN=1\n" : "\n"));
  if (partition) WriteFile(folder / "partition", "1\n");
  // This link is named by number, so 8:1 from a mount line leads through dev/block/8:1 to the
  // folder of sdb1.
  LinkRelative(folder, sys / "dev/block" / numbers);
}

}  // namespace

FakeCardSystem::FakeCardSystem() {
  for (const char* folder : {"bus/usb", "bus/pci", "bus/mmc", "bus/scsi", "class/block", "class/mmc_host",
                             "class/nvme", "dev/block", "block"})
    fs::create_directories(temp_.path() / "sys" / folder);
  // Mount 25 is the root, and WriteMountLine names it as the parent of the mounts it adds. Its
  // device 259:2 lies below the minors that AddDevice gives to NVMe disks, which start at 8.
  WriteFile(temp_.path() / "mountinfo",
            "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
            "25 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n");
}

// Returns the numbers of the node to mount: the partition if there is one, otherwise the whole
// disk. For a first USB disk sdb, the disk is 8:0 and its partition sdb1 is 8:1; the next USB or
// SATA disk starts at 8:16.
std::string FakeCardSystem::AddDevice(const FakeDisk& disk) {
  const fs::path sys = temp_.path() / "sys";
  const fs::path pci = Device(sys / "devices/pci0000:00", sys / "bus/pci");
  fs::path disk_folder;
  int major = 0, minor = 0;
  std::string partition_name = disk.name + "1";
  switch (disk.bus) {
    case Bus::Usb: {
      // xHCI controller, root hub, port, interface, then the SCSI host that usb-storage makes.
      const std::string port = "2-" + std::to_string(next_port_);
      const std::string scsi = std::to_string(next_port_);
      fs::path at = Device(pci / "0000:00:14.0", sys / "bus/pci");
      at = Device(at / "usb2", sys / "bus/usb");
      at = Device(at / port, sys / "bus/usb");
      at = Device(at / (port + ":1.0"), sys / "bus/usb");
      at = Device(at / ("host" + scsi), sys / "bus/scsi");
      at = Device(at / ("target" + scsi + ":0:0"), sys / "bus/scsi");
      at = Device(at / (scsi + ":0:0:0"), sys / "bus/scsi");
      disk_folder = at / "block" / disk.name;
      // Raised after both strings are made, so the port and the SCSI host of a disk share a number
      // that no later USB or SATA disk gets.
      ++next_port_;
      major = 8;
      minor = next_sd_minor_;
      next_sd_minor_ += 16;
      break;
    }
    case Bus::Mmc: {
      // PCIe root port, the SD host controller on it, the host it registers, and the card in the slot.
      const std::string host = "mmc" + std::to_string(next_mmc_);
      fs::path at = Device(pci / "0000:00:1c.0", sys / "bus/pci");
      at = Device(at / "0000:02:00.0", sys / "bus/pci");
      at = Device(at / "mmc_host" / host, sys / "class/mmc_host");
      at = Device(at / (host + ":aaaa"), sys / "bus/mmc");
      WriteFile(at / "type", disk.mmc_type + "\n");
      disk_folder = at / "block" / disk.name;
      partition_name = disk.name + "p1";
      major = 179;
      // Eight minors per card: the first card gets 179:0 and its partition 179:1, the second
      // starts at 179:8. The host name above has to be built before this increment.
      minor = 8 * next_mmc_++;
      break;
    }
    case Bus::Sata: {
      const std::string scsi = std::to_string(next_port_);
      // The ata folder gets no subsystem link; it comes into being as a parent of the host folder.
      // The scsi string was made before the increment, so ata1 goes with host1.
      fs::path at = Device(pci / "0000:00:17.0", sys / "bus/pci") / ("ata" + std::to_string(next_port_++));
      at = Device(at / ("host" + scsi), sys / "bus/scsi");
      at = Device(at / ("target" + scsi + ":0:0"), sys / "bus/scsi");
      at = Device(at / (scsi + ":0:0:0"), sys / "bus/scsi");
      disk_folder = at / "block" / disk.name;
      major = 8;
      minor = next_sd_minor_;
      next_sd_minor_ += 16;
      break;
    }
    case Bus::Nvme: {
      fs::path at = Device(pci / "0000:00:1d.0", sys / "bus/pci");
      at = Device(at / "0000:3d:00.0", sys / "bus/pci");
      at = Device(at / "nvme/nvme0", sys / "class/nvme");
      disk_folder = at / disk.name;
      partition_name = disk.name + "p1";
      major = 259;
      minor = 8 + next_nvme_minor_;
      next_nvme_minor_ += 8;
      break;
    }
  }
  BlockDevice(sys, disk_folder, disk.name, major, minor, false);
  WriteFile(disk_folder / "removable", disk.removable ? "1\n" : "0\n");
  LinkRelative(disk_folder, sys / "block" / disk.name);
  fs::path device_folder = disk_folder;
  std::string device_name = disk.name;
  if (disk.partitioned) {
    device_name = partition_name;
    device_folder = disk_folder / device_name;
    // The whole-disk node is already written, so raising minor here gives the partition the next
    // number and carries it into last_numbers_ below.
    BlockDevice(sys, device_folder, device_name, major, ++minor, true);
  }
  last_numbers_ = std::to_string(major) + ":" + std::to_string(minor);
  last_device_ = "/dev/" + device_name;
  return last_numbers_;
}

std::string FakeCardSystem::AddMountedDisk(const FakeDisk& disk, const std::string& label) {
  const std::string numbers = AddDevice(disk);
  const fs::path mount_point = temp_.path() / "media" / label;
  fs::create_directories(mount_point);
  WriteMountLine(numbers, "/", mount_point.string(), last_device_);
  return mount_point.string();
}

void FakeCardSystem::MountAgain(const std::string& mount_point, const std::string& root_in_fs) {
  WriteMountLine(last_numbers_, root_in_fs, mount_point, last_device_);
}

void FakeCardSystem::AddMountLine(const std::string& line) {
  std::ofstream(temp_.path() / "mountinfo", std::ios::app) << line << "\n";
}

void FakeCardSystem::Unmount(const std::string& mount_point) {
  const fs::path table = temp_.path() / "mountinfo";
  std::ifstream in(table);
  std::string line, kept;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers, root, point;
    fields >> id >> parent >> numbers >> root >> point;
    // The table holds escaped text, so the field is decoded before it is compared with the plain
    // path. Every line with this mount point is dropped, including a second mount stacked on the
    // same folder.
    if (DecodeMountField(point) != mount_point) kept += line + "\n";
  }
  in.close();
  std::ofstream(table, std::ios::trunc) << kept;
}

void FakeCardSystem::WriteMountLine(const std::string& numbers, const std::string& root_in_fs,
                                    const std::string& mount_point, const std::string& device) {
  AddMountLine(std::to_string(next_mount_id_++) + " 25 " + numbers + " " + EscapeMountField(root_in_fs) + " " +
               EscapeMountField(mount_point) + " rw,nosuid,nodev,relatime shared:300 - vfat " + device +
               " rw,fmask=0022");
}

CardSystem FakeCardSystem::system() const {
  CardSystem system;
  system.sysfs = (temp_.path() / "sys").string();
  system.mountinfo = (temp_.path() / "mountinfo").string();
  system.dev = "/dev";
  return system;
}

std::string EscapeMountField(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // A space (32) becomes \040 and a backslash (92) becomes \134. The backslash has to be escaped
    // too, or a folder name holding the four characters \040 would read back as a space.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
      char code[5];
      std::snprintf(code, sizeof code, "\\%03o", static_cast<unsigned char>(c));
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace tarvix::test
