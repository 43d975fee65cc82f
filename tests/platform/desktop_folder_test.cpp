#include "platform/desktop_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

TEST(DesktopFolder, UserDirsLinesAsTheXdgToolReadsThem) {
  struct Case {
    const char* text;
    std::optional<std::string> desktop;
  } const cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Down\"\n  XDG_DESKTOP_DIR = \"$HOME/바탕 화면/\"\r\n", "/home/u/바탕 화면"},
      {"XDG_DESKTOP_DIR=\"/data/desk\"\nXDG_DESKTOP_DIR=\"$HOME/later\"\n", "/home/u/later"},  // the last one counts
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/with \\\"quote\\\"\"\n", "/home/u/with \"quote\""},
      {"XDG_DESKTOP_DIR=\"relative/desk\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOMEWORK/desk\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", std::nullopt},
      {"XDG_DESKTOP_DIR_OLD=\"/x\"\n#XDG_DESKTOP_DIR=\"/y\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopDirOfUserDirs(c.text, "/home/u"), c.desktop) << c.text;
}

TEST(DesktopFolder, UserDirsFileThenEnvironmentThenHomeDesktop) {
  test::TempDir home;
  DesktopEnvironment environment{home.path().string(), "", ""};
  EXPECT_EQ(DesktopFolderOf(environment), home.path().string() + "/Desktop");
  environment.desktop_dir = "/from/environment";
  EXPECT_EQ(DesktopFolderOf(environment), "/from/environment");

  home.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(DesktopFolderOf(environment), home.path().string() + "/Schreibtisch");

  test::TempDir config;
  config.Write("user-dirs.dirs", "XDG_DESKTOP_DIR=\"/elsewhere/desk\"\n");
  environment.config_home = config.path().string();
  EXPECT_EQ(DesktopFolderOf(environment), "/elsewhere/desk");
  environment.config_home = "relative";  // ignored: back to $HOME/.config
  EXPECT_EQ(DesktopFolderOf(environment), home.path().string() + "/Schreibtisch");

  EXPECT_EQ(DesktopFolderOf({"", "", ""}), std::nullopt);
  EXPECT_EQ(DesktopFolderOf({"relative/home", "", ""}), std::nullopt);
}

// The process's own environment, pointed at a fake home for the test and restored after.
class DesktopOfThisProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", home_.path().c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  test::TempDir home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopOfThisProcess, OnlyAnExistingFolderIsADesktop) {
  EXPECT_EQ(DesktopFolder(), std::nullopt);  // $HOME/Desktop does not exist
  fs::create_directory(home_.path() / "Desktop");
  EXPECT_EQ(DesktopFolder(), (home_.path() / "Desktop").string());
  home_.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/file\"\n");
  home_.Write("file", "not a folder");
  EXPECT_EQ(DesktopFolder(), std::nullopt);
}

TEST(SaveFolders, ExportThenCaptureFolderBelowTheDesktopOrFallBacksBelowTheProgram) {
  test::TempDir desktop;
  const std::string desk = desktop.path().string();
  const SaveFolder exports = MakeExportFolder(desk, "/opt/tarvix");
  EXPECT_EQ(exports.path, desk + "/Zorozoda/");
  EXPECT_FALSE(exports.creation_failed);
  const SaveFolder captures = MakeCaptureFolder(desk + "/", "/opt/tarvix");
  EXPECT_EQ(captures.path, desk + "/Zorozoda/Capture/");
  EXPECT_FALSE(captures.creation_failed);
  EXPECT_TRUE(fs::is_directory(captures.path));
  // Made again on the next start: the folders are there already.
  EXPECT_FALSE(MakeExportFolder(desk, "").creation_failed);
  EXPECT_FALSE(MakeCaptureFolder(desk, "").creation_failed);

  // One level each: without the export folder the capture folder cannot be made.
  test::TempDir other;
  const SaveFolder orphan = MakeCaptureFolder(other.path().string(), "/opt/tarvix");
  EXPECT_TRUE(orphan.creation_failed);
  EXPECT_FALSE(fs::exists(other.path() / "Zorozoda"));

  // Without a desktop: below the program folder, nothing created.
  test::TempDir program;
  EXPECT_EQ(MakeExportFolder(std::nullopt, program.path().string()).path, program.path().string() + "/save_media/");
  EXPECT_EQ(MakeCaptureFolder(std::nullopt, program.path().string() + "/").path,
            program.path().string() + "/captured_image/");
  EXPECT_TRUE(fs::is_empty(program.path()));
}

}  // namespace
}  // namespace tarvix
