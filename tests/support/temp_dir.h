#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when it goes out of scope.
#include <filesystem>
#include <string>

namespace tarvix::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (creating its parent folders) and returns its full path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// Path of a file in the build folder (where the program, the tools and the skin folder are).
std::filesystem::path BuildPath(const std::string& relative);
// Path of a file in the source tree.
std::filesystem::path SourcePath(const std::string& relative);

}  // namespace tarvix::test
