// libFuzzer target: any bytes as a user-dirs.dirs file, through the parser that finds the desktop folder in it.
// A folder it finds is absolute and has no trailing slash.
#include <cstdint>
#include <string>

#include "platform/desktop_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* home : {"/home/u", "/"}) {
    const std::optional<std::string> desktop = tarvix::DesktopDirOfUserDirs(text, home);
    if (!desktop) continue;
    if (desktop->empty() || desktop->front() != '/') __builtin_trap();
    if (desktop->size() > 1 && desktop->back() == '/') __builtin_trap();
  }
  return 0;
}
