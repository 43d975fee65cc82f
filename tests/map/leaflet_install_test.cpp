// Leaflet travels with the program: the build folder and an installation hold Debian's copy beside the program, so
// the keyless map's page loads it from a local file and nothing comes from the network.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ExpectLeafletIn(const std::filesystem::path& folder) {
  const std::filesystem::path debian = "/usr/share/javascript/leaflet";
  for (const char* file : {"leaflet.js", "leaflet.css", "images/marker-icon.png", "images/layers.png"}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / file));
    EXPECT_TRUE(Bytes(folder / file) == Bytes(debian / file));
  }
}

TEST(Leaflet, LiesBesideTheProgramInTheBuildAndWhenInstalled) {
  ExpectLeafletIn(BuildPath("leaflet"));
  TempDir prefix;
  const auto log = prefix.path() / "install.log";
  ChildProcess install(TARVIX_CMAKE_COMMAND, {"--install", BuildPath("").string(), "--prefix", prefix.path().string()},
                       {}, log);
  ASSERT_EQ(install.Wait(std::chrono::seconds(60)), 0) << Bytes(log);
  std::filesystem::path program_folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix.path()))
    if (entry.path().filename() == "tarvix" && entry.is_regular_file() && entry.path().parent_path().filename() == "tarvix")
      program_folder = entry.path().parent_path();
  ASSERT_FALSE(program_folder.empty()) << "no installed program";
  ExpectLeafletIn(program_folder / "leaflet");
}

}  // namespace
}  // namespace tarvix::test
