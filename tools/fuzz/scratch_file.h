#pragma once
// For fuzz targets whose reader takes a path: the input written to a file of this process's own.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvix::fuzz {

// In memory where the system has /dev/shm: rewriting a file of a disk's file system on every run can wait for the
// disk (ext4 flushes a truncated and rewritten file on close), which held a target to about 200 runs a second.
// The file is removed when the fuzzer ends.
inline const std::string& ScratchPath(const char* suffix) {
  struct Scratch {
    std::string path;
    ~Scratch() { ::unlink(path.c_str()); }
  };
  static const Scratch scratch{[suffix] {
    struct stat info {};
    const std::string folder = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
    return folder + "/tarvix-fuzz-" + std::to_string(::getpid()) + suffix;
  }()};
  return scratch.path;
}

// False when the file cannot be written (the input is then skipped).
inline bool WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace tarvix::fuzz
