/*
 * Makes randomly named folders for tests and removes them again, and turns relative names into
 * paths below the build and source folders.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tarvix::test {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("tarvix-test-" + std::to_string(rd()));
    // create_directory returns false when the folder already exists, so a folder left by another
    // run is not taken over; another name is tried.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // The error_code overloads keep the destructor from throwing. Each folder is made accessible
  // before the iterator steps into it.
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable so they can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path TempDir::Write(const std::string& relative, const std::string& content) const {
  fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  // The stream is closed on return, so the content is written out before the caller uses the path.
  return file;
}

fs::path BuildPath(const std::string& relative) { return fs::path(TARVIX_BINARY_DIR) / relative; }
fs::path SourcePath(const std::string& relative) { return fs::path(TARVIX_SOURCE_DIR) / relative; }

}  // namespace tarvix::test
