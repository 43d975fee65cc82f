#include "platform/fake_card_system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tarvix::test {

namespace {

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << content;
}

// A device folder's subsystem link, as sysfs has one for every device.
void LinkSubsystem(const fs::path& device, const fs::path& bus) {
  fs::create_directories(device);
  if (!fs::is_symlink(device / "subsystem")) fs::create_symlink(bus, device / "subsystem");
}

}  // namespace

FakeCardSystem::FakeCardSystem() {
  for (const char* bus : {"usb", "pci", "mmc", "scsi"}) fs::create_directories(temp_.path() / "sys/bus" / bus);
  fs::create_directories(temp_.path() / "sys/dev/block");
  WriteFile(temp_.path() / "mountinfo",
            "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
            "25 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n");
}

std::string FakeCardSystem::AddDevice(const FakeDisk& disk) {
  const fs::path sys = temp_.path() / "sys";
  const fs::path pci = sys / "devices/pci0000:00";
  fs::path host;
  switch (disk.bus) {
    case Bus::Usb: {
      const fs::path controller = pci / "0000:00:14.0";
      LinkSubsystem(controller, sys / "bus/pci");
      const fs::path hub = controller / "usb2";
      LinkSubsystem(hub, sys / "bus/usb");
      const fs::path port = hub / ("2-" + std::to_string(next_minor_));
      LinkSubsystem(port, sys / "bus/usb");
      host = port / (port.filename().string() + ":1.0") / "host6/target6:0:0/6:0:0:0";
      LinkSubsystem(host, sys / "bus/scsi");
      break;
    }
    case Bus::Mmc: {
      host = pci / "0000:00:1c.0/mmc_host/mmc0/mmc0:0001";
      LinkSubsystem(host, sys / "bus/mmc");
      break;
    }
    case Bus::Sata: {
      host = pci / "0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
      LinkSubsystem(host, sys / "bus/scsi");
      break;
    }
  }
  const fs::path disk_folder = host / "block" / disk.name;
  WriteFile(disk_folder / "removable", disk.removable ? "1\n" : "0\n");
  WriteFile(disk_folder / "uevent", "MAJOR=8\nDEVNAME=" + disk.name + "\nDEVTYPE=disk\n");
  fs::path device_folder = disk_folder;
  std::string device_name = disk.name;
  if (disk.partitioned) {
    device_name = disk.name + (disk.bus == Bus::Mmc ? "p1" : "1");
    device_folder = disk_folder / device_name;
    WriteFile(device_folder / "partition", "1\n");
    WriteFile(device_folder / "uevent", "MAJOR=8\nDEVNAME=" + device_name + "\nDEVTYPE=partition\n");
  }
  const std::string numbers = "8:" + std::to_string(next_minor_);
  next_minor_ += 16;
  fs::create_symlink(device_folder, sys / "dev/block" / numbers);
  last_numbers_ = numbers;
  last_device_ = "/dev/" + device_name;
  return numbers;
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
