// Leaflet and the skin where the program finds them: in the build folder a copy of Debian's Leaflet beside the
// program; installed, the skin under share/tarvix and Debian's own Leaflet (libjs-leaflet), no copy. Either way the
// keyless map's page loads Leaflet from a local file and nothing comes from the network.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data_folder.h"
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

TEST(Leaflet, IsBesideTheProgramInTheBuildAndDebiansOwnWhenInstalled) {
  ExpectLeafletIn(BuildPath("leaflet"));
  const std::string build = BuildPath("").parent_path().string();
  EXPECT_EQ(DataFolderOf(build), build);
  EXPECT_EQ(LeafletFolderOf(DataFolderOf(build)), BuildPath("leaflet").string());
  EXPECT_EQ(LocaleFolderOf(build), BuildPath("locale").string());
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
  const std::string data = DataFolderOf(program_folder.string());
  EXPECT_EQ(data, (prefix.path() / "share" / "tarvix").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(data) / "skin" / "skin_main.xml"));
  EXPECT_EQ(LeafletFolderOf(data), kSystemLeafletFolder);
  // And the message catalogs where the installed program looks for them.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(LocaleFolderOf(program_folder.string())) / "ko" /
                                               "LC_MESSAGES" / "tarvix.mo"));
  ExpectLeafletIn(LeafletFolderOf(data));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix.path()))
    EXPECT_NE(entry.path().filename(), "leaflet.js") << "a copy of Leaflet: " << entry.path();
}

}  // namespace
}  // namespace tarvix::test
