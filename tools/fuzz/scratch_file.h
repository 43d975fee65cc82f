#pragma once
// For fuzz targets whose reader takes a path: the input written to a file of this process's own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvix::fuzz {

inline const std::string& ScratchPath(const char* suffix) {
  static const std::string path = "/tmp/tarvix-fuzz-" + std::to_string(::getpid()) + suffix;
  return path;
}

// False when the file cannot be written (the input is then skipped).
inline bool WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace tarvix::fuzz
