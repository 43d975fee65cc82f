// libFuzzer target: any bytes as /proc/self/mountinfo, through the mount-table reader, the field decoder and the
// search for the mount that holds a path.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mount_table.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  // Decoding never makes a field longer.
  if (tarvix::DecodeMountField(raw).size() > raw.size()) __builtin_trap();

  const std::string& path = tarvix::fuzz::ScratchPath(".mountinfo");
  if (!tarvix::fuzz::WriteScratchFile(path, data, size)) return 0;
  const std::vector<tarvix::MountEntry> mounts = tarvix::ReadMountTable(path);
  for (const char* folder : {"/", "/media/u/CARD/Event", "/nonexistent folder/x"}) {
    const std::string holder = tarvix::MountPointOf(folder, mounts);
    // The holder is one of the table's mount points, or none.
    if (holder.empty()) continue;
    bool listed = false;
    for (const tarvix::MountEntry& mount : mounts) listed = listed || mount.mount_point == holder;
    if (!listed) __builtin_trap();
  }
  return 0;
}
