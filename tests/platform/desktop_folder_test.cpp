/*
 * Checks how the desktop folder is found and where snapshots and exports are saved. The tests
 * climb in steps: parsing the text of user-dirs.dirs, choosing among given settings, then doing
 * the same through the process's real environment and creating folders on disk. Saves go below the
 * desktop if that works and below the home folder otherwise. The environment belongs to the whole
 * process, so the fixture that changes it must put it back. The last test works in a child
 * process, since permission bits do not hold back root.
 */
#include "platform/desktop_folder.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DesktopFolder, UserDirsLinesAsTheXdgToolReadsThem) {
  struct Case {
    const char* text;
    // Empty when no line gives a usable folder. The path must be absolute or begin with $HOME and
    // a slash, so $HOMEWORK is not taken for $HOME, and the closing quote is required. Spaces
    // around the name and a trailing slash are dropped.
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

// Each step adds a source that outranks those before it, so the order of the steps matters:
// Desktop below home, then the environment's value, then the file in $HOME/.config, then the file
// in the configured folder.
TEST(DesktopFolder, UserDirsFileThenEnvironmentThenHomeDesktop) {
  test::TempDir home;
  DesktopEnvironment environment{home.path().string(), "", ""};
  EXPECT_EQ(DesktopFolderOf(environment), home.path().string() + "/Desktop");
  environment.desktop_dir = "/from/environment";
  EXPECT_EQ(DesktopFolderOf(environment), "/from/environment");

  // The environment's value is still set here, which shows that the file wins over it.
  home.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(DesktopFolderOf(environment), home.path().string() + "/Schreibtisch");

  test::TempDir config;
  config.Write("user-dirs.dirs", "XDG_DESKTOP_DIR=\"/elsewhere/desk\"\n");
  environment.config_home = config.path().string();
  EXPECT_EQ(DesktopFolderOf(environment), "/elsewhere/desk");
  environment.config_home = "relative";  // ignored: back to $HOME/.config
  EXPECT_EQ(DesktopFolderOf(environment), home.path().string() + "/Schreibtisch");

  // With no home, or a relative one, there is nothing to build a path on, so no default is made
  // up.
  EXPECT_EQ(DesktopFolderOf({"", "", ""}), std::nullopt);
  EXPECT_EQ(DesktopFolderOf({"relative/home", "", ""}), std::nullopt);
}

// The process's own environment, pointed at a fake home for the test and restored after.
class DesktopOfThisProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR"}) {
      const char* value = std::getenv(name);
      // A variable that was not set is kept apart from one set to empty text, so that TearDown can
      // remove the first and restore the second.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      // Clearing all three first keeps the developer's own desktop settings out of the results;
      // only HOME is then set again, to the temporary folder.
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
  // The file now names a path that exists but is no folder. The result is empty even though
  // $HOME/Desktop is still there: the configured choice is not replaced by the default.
  home_.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/file\"\n");
  home_.Write("file", "not a folder");
  EXPECT_EQ(DesktopFolder(), std::nullopt);
}

TEST_F(DesktopOfThisProcess, SavesGoBelowTheDesktopAndEachFolderIsMadeAgainWhenItWasRemoved) {
  const fs::path desktop = home_.path() / "Desktop";
  fs::create_directory(desktop);
  // The snapshot folder first: every missing level is made.
  EXPECT_EQ(MakeCaptureFolder().path, (desktop / "Zorozoda/Capture/").string());
  EXPECT_TRUE(fs::is_directory(desktop / "Zorozoda/Capture"));
  // The parent already exists at this point, made along with Capture; finding it there is not a
  // failure.
  const SaveFolder exports = MakeExportFolder();
  EXPECT_EQ(exports.path, (desktop / "Zorozoda/").string());
  EXPECT_FALSE(exports.creation_failed);
  // A picture already in the folder must survive the next call, which may create missing levels
  // but must not empty existing ones.
  home_.Write("Desktop/Zorozoda/Capture/kept_0001.PNG", "picture");
  EXPECT_FALSE(MakeCaptureFolder().creation_failed);
  EXPECT_TRUE(fs::exists(desktop / "Zorozoda/Capture/kept_0001.PNG"));

  // The user tidies the desktop while the program runs.
  fs::remove_all(desktop / "Zorozoda");
  EXPECT_EQ(MakeCaptureFolder().path, (desktop / "Zorozoda/Capture/").string());
  EXPECT_TRUE(fs::is_directory(desktop / "Zorozoda/Capture"));
  // With a usable desktop, the fallback folder below home must not appear, even after the
  // desktop's copy was removed.
  EXPECT_FALSE(fs::exists(home_.path() / "Zorozoda"));
}

// A fresh account or a server-style install: no desktop folder, or none usable. The saves go below the home folder,
// made on demand, and whatever stood in the way stays as it was.
TEST_F(DesktopOfThisProcess, WithoutAUsableDesktopSavesGoBelowTheHomeFolder) {
  const std::string home = home_.path().string();
  struct Case {
    const char* what;
    // Sets up the obstacle inside the shared home folder just before the case runs.
    std::function<void()> arrange;
  } const cases[] = {
      {"no desktop folder", [] {}},
      {"the desktop folder is a file",
       [&] {
         home_.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
         home_.Write("Desktop", "a file");
       }},
      {"Zorozoda on the desktop is a file",
       [&] {
         fs::create_directory(home_.path() / "Desktop");
         home_.Write("Desktop/Zorozoda", "a file");
       }},
  };
  // All cases share one home folder, so each pass ends by removing everything the case or the
  // calls created. Without that, a file left by one case would block the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    const SaveFolder captures = MakeCaptureFolder();
    EXPECT_EQ(captures.path, home + "/Zorozoda/Capture/");
    EXPECT_FALSE(captures.creation_failed);
    EXPECT_EQ(MakeExportFolder().path, home + "/Zorozoda/");
    EXPECT_TRUE(fs::is_directory(home + "/Zorozoda/Capture"));
    // What stood in the way is untouched.
    for (const char* in_the_way : {"Desktop", "Desktop/Zorozoda"}) {
      const fs::path path = home_.path() / in_the_way;
      if (fs::is_regular_file(path)) {
        EXPECT_EQ(ReadText(path), "a file");
      }
    }
    // Made again on demand.
    fs::remove_all(home_.path() / "Zorozoda");
    EXPECT_FALSE(MakeExportFolder().creation_failed);
    EXPECT_TRUE(fs::is_directory(home + "/Zorozoda"));
    fs::remove_all(home_.path() / "Zorozoda");
    fs::remove_all(home_.path() / "Desktop");
    fs::remove_all(home_.path() / ".config");
  }
}

// What `work` returns when run by a user for whom permissions count: a forked child that, when this test runs as
// root, first becomes "nobody".
std::string AsUserBoundByPermissions(const std::function<std::string()>& work) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    std::string result;
    // Groups are dropped before the user id: once setuid has given up root, the process may no
    // longer change its groups. If any step fails, the work is not run and the message becomes the
    // outcome, so the caller's comparison fails visibly.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      result = "cannot leave root";
    } else {
      result = work();
    }
    if (write(pipe_ends[1], result.data(), result.size()) < 0) _exit(1);
    // _exit ends the child at once, without running the exit handlers and buffered output it
    // inherited from the test program.
    _exit(0);
  }
  // The parent must close its own copy of the write end, or the read loop below would never see
  // the end of the data.
  close(pipe_ends[1]);
  std::string result;
  char buffer[512];
  // Reads to the end before waiting for the child. A result larger than the pipe's buffer would
  // otherwise leave the child stuck in write and the parent stuck in waitpid.
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return result;
}

TEST(SaveFolders, AnUnwritableHomeFailsNamingTheFolderAndChangesNothing) {
  test::TempDir account;
  const fs::path home = account.path() / "home";
  fs::create_directory(home);
  account.Write("home/notes.txt", "mine");
  // Everyone may read and enter the folder but nobody may write, the owner included, so the
  // outcome is the same whether the child is the owner or "nobody".
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string outcome = AsUserBoundByPermissions([&] {
    // No desktop is given, so the home folder is the one candidate and there is nothing left to
    // fall back to.
    const SaveFolder captures = MakeCaptureFolder(SaveLocations{std::nullopt, home.string()});
    const SaveFolder exports = MakeExportFolder(SaveLocations{std::nullopt, home.string()});
    // The child's memory is gone when it exits, so flags and paths come back as one text, with
    // line breaks between the parts.
    return std::string(captures.creation_failed && exports.creation_failed ? "failed" : "made") + "\n" +
           SnapshotNotSavedMessage(captures.path) + "\n" + exports.path;
  });
  EXPECT_EQ(outcome, "failed\nThe snapshot could not be saved to " + home.string() + "/Zorozoda/Capture/.\n" +
                         home.string() + "/Zorozoda/");
  // The notes file must be the one entry left, which shows that the failed calls left no partial
  // folder behind.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(home)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"notes.txt"});
  EXPECT_EQ(ReadText(home / "notes.txt"), "mine");

  // The same folder as an unwritable desktop: the home folder takes the saves; when neither can, the message names
  // the desktop's folder, where the user looks first.
  test::TempDir other_home;
  // Opened to everyone because the child may run as a different user from the one that created the
  // folder.
  fs::permissions(other_home.path(), fs::perms::all);
  const std::string desktop_outcome = AsUserBoundByPermissions([&] {
    return MakeExportFolder(SaveLocations{home.string(), other_home.path().string()}).path + "\n" +
           MakeExportFolder(SaveLocations{home.string(), home.string()}).path;
  });
  EXPECT_EQ(desktop_outcome, other_home.path().string() + "/Zorozoda/\n" + home.string() + "/Zorozoda/");
}

}  // namespace
}  // namespace tarvix
