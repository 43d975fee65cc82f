// The Debian package as a user gets it: unpacked into a scratch root as dpkg would install it, its launcher starts
// the viewer, which plays a recording of the demo card; the desktop entry and the software centres' description
// pass their validators, and lintian finds no error in the package.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "app/program_window.h"
#include "support/file_lock.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

fs::file_time_type NewestTimeIn(const std::vector<fs::path>& paths) {
  // Not file_time_type{}: the file clock's zero lies in the future, and every package would look stale.
  fs::file_time_type newest = fs::file_time_type::min();
  std::error_code ignored;
  for (const auto& path : paths) {
    if (!fs::exists(path, ignored)) continue;
    newest = std::max(newest, fs::last_write_time(path, ignored));
    if (!fs::is_directory(path, ignored)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
      newest = std::max(newest, entry.last_write_time(ignored));
  }
  return newest;
}

std::optional<fs::path> PackageIn(const fs::path& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().extension() == ".deb") return entry.path();
  return std::nullopt;
}

// The package of this build, made again by cpack when anything that goes into it is newer than the last one made.
// Tests running at once share it: each holds PackageLock() while it makes and uses it, so none removes it under
// another.
fs::path BuiltPackage() {
  const fs::path folder = BuildPath("package-test");
  const fs::file_time_type inputs = NewestTimeIn(
      {BuildPath("tarvix"), BuildPath("tarvix-telemetry"), BuildPath("tarvix-export"), BuildPath("tarvix-trips"), BuildPath("tarvix-verify"),
       BuildPath("CPackConfig.cmake"), BuildPath("cmake_install.cmake"), BuildPath("package-binaries.cmake"),
       BuildPath("packaging"),
       SourcePath("skin"), SourcePath("packaging"), SourcePath("cmake")});
  if (const auto made = PackageIn(folder); made && fs::last_write_time(*made) > inputs) return *made;
  fs::remove_all(folder);
  const RunResult cpack =
      RunProgram({TARVIX_CPACK_COMMAND, "--config", BuildPath("CPackConfig.cmake").string(), "-B", folder.string()});
  EXPECT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  return PackageIn(folder).value_or(fs::path());
}

fs::path PackageLock() { return BuildPath("package-test.lock"); }

// The package's files below a scratch root, as dpkg would install them below /.
std::unique_ptr<TempDir> Unpacked(const fs::path& package) {
  auto root = std::make_unique<TempDir>();
  const RunResult unpacked = RunProgram({"dpkg-deb", "-x", package.string(), root->path().string()});
  EXPECT_EQ(unpacked.status, 0) << unpacked.err;
  return root;
}

// The package names in a Depends field ("a (>= 1), b" gives a and b).
std::vector<std::string> PackageNames(const std::string& depends) {
  std::vector<std::string> names;
  std::istringstream items(depends);
  for (std::string item; std::getline(items, item, ',');) {
    std::istringstream words(item);
    std::string name;
    words >> name;
    names.push_back(name);
  }
  return names;
}

std::string ControlField(const fs::path& package, const std::string& field) {
  const RunResult shown = RunProgram({"dpkg-deb", "-f", package.string(), field});
  EXPECT_EQ(shown.status, 0) << shown.err;
  std::string value = shown.out;
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

TEST(InstalledPackage, ItsLauncherPlaysARecordingOfTheDemoCard) {
  const FileLock lock(PackageLock());
  const fs::path package = BuiltPackage();
  ASSERT_FALSE(package.empty());
  const auto root = Unpacked(package);
  const fs::path usr = root->path() / "usr";
  for (const char* file : {"bin/tarvix", "bin/tarvix-telemetry", "bin/tarvix-trips", "bin/tarvix-verify", "lib/tarvix/tarvix", "share/tarvix/skin/skin_main.xml",
                           "share/tarvix/skin/skin_map.xml", "share/tarvix/skin/skin_set.xml",
                           "share/tarvix/skin/skin_labels.xml", "share/locale/ko/LC_MESSAGES/tarvix.mo"})
    EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
  // Architecture-independent files are under share/, and Leaflet is Debian's own, not a copy.
  for (const char* folder : {"lib/tarvix/skin", "lib/tarvix/leaflet", "share/tarvix/leaflet"})
    EXPECT_FALSE(fs::exists(usr / folder)) << folder;
  // The test-recording maker is a developer's tool.
  for (const auto& entry : fs::recursive_directory_iterator(root->path()))
    EXPECT_EQ(entry.path().filename().string().find("make-recording"), std::string::npos) << entry.path();

  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed({usr / "bin/tarvix", {FirstDemoRecording().string()}, {}, {}},
                                                   [](const X11WindowInfo& main_window) {
                                                     ExpectPanesShowBothCameras(main_window);
                                                   });
}

TEST(InstalledPackage, ItsDesktopFilesValidateAndLintianFindsNoError) {
  const FileLock lock(PackageLock());
  const fs::path package = BuiltPackage();
  ASSERT_FALSE(package.empty());
  EXPECT_EQ(package.filename().string(), "tarvix_" + ControlField(package, "Version") + "_amd64.deb");
  // Worked out from the binaries, plus what the program loads at run time.
  const std::string depends = ControlField(package, "Depends");
  const std::vector<std::string> names = PackageNames(depends);
  for (const char* dependency :
       {"libvlc5", "libwxgtk3.2-1", "libgtk-3-0", "libc6", "vlc-plugin-base", "vlc-plugin-video-output", "libvlc-bin",
        "fonts-nanum", "libjs-leaflet"})
    EXPECT_NE(std::find(names.begin(), names.end(), dependency), names.end()) << dependency << " not in " << depends;
  EXPECT_EQ(ControlField(package, "Recommends"), "udisks2");

  const auto root = Unpacked(package);
  const fs::path share = root->path() / "usr/share";
  const fs::path entry = share / "applications/tarvix.desktop";
  const RunResult entry_check = RunProgram({"desktop-file-validate", entry.string()});
  EXPECT_EQ(entry_check.status, 0) << entry_check.out << entry_check.err;
  EXPECT_EQ(entry_check.out + entry_check.err, "");

  std::vector<fs::path> descriptions;
  for (const auto& file : fs::directory_iterator(share / "metainfo")) descriptions.push_back(file.path());
  ASSERT_EQ(descriptions.size(), 1u);
  const RunResult description_check =
      RunProgram({"appstreamcli", "validate", "--no-net", "--pedantic", descriptions.front().string()});
  EXPECT_EQ(description_check.status, 0) << description_check.out << description_check.err;

  // The entry's icon, in every size the entry may be shown at.
  EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/tarvix.svg"));
  for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps/tarvix.png")) << size;

  // No error, warning or pedantic tag; and among the information tags none about hardening.
  const RunResult lint =
      RunProgram({"lintian", "--pedantic", "--info", "--fail-on", "error,warning,pedantic", package.string()});
  EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
  for (const char* tag : {"E: ", "W: ", "P: ", "hardening-"})
    EXPECT_EQ(lint.out.find(tag), std::string::npos) << tag << " in:\n" << lint.out;
  // The description names no placeholder as the program's home page.
  EXPECT_EQ(RunProgram({"grep", "-c", "example.com", descriptions.front().string()}).out, "0\n");
}

}  // namespace
}  // namespace tarvix::test
