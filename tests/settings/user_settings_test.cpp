// The user's settings file: what is written is read back, only its owner can read it, and odd values survive.
#include "settings/user_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

// Permission bits of a path, with the file type masked off so that the result compares directly
// with values such as 0600. A path that cannot be read gives 0, so a file that was never written
// fails the comparison.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST(UserSettings, WhatIsSavedIsReadBackFromAFileOnlyItsOwnerCanRead) {
  test::TempDir dir;
  // The folders in between do not exist yet, so Save has to create them as well as the file.
  const std::string path = (dir.path() / "config/tarvix/settings").string();
  UserSettings settings(path);
  EXPECT_TRUE(settings.Load()) << "no file yet: nothing set";
  EXPECT_FALSE(settings.Get("map.key"));
  // The value holds a backslash followed by the letter n and then a real line break. A file with
  // one setting per line must write the two differently, or they would read back as the same
  // thing.
  ASSERT_TRUE(settings.Set("map.key", "abc\"</script>\\n\nsecond line"));
  settings.SetBool("rear.mirrored", true);
  EXPECT_FALSE(settings.Set("bad key", "x"));
  EXPECT_FALSE(settings.Set("", "x"));
  ASSERT_TRUE(settings.Save());
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf((dir.path() / "config/tarvix").string()), 0700u);

  // A second object on the same path, so that the values can only come from the file and not from
  // memory.
  UserSettings again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Get("map.key"), "abc\"</script>\\n\nsecond line");
  EXPECT_TRUE(again.GetBool("rear.mirrored", false));
  EXPECT_EQ(again.Get("missing", "fallback"), "fallback");

  // A replaced file keeps its rights; a value that no longer applies can go.
  again.Erase("map.key");
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(ModeOf(path), 0600u);
  UserSettings third(path);
  ASSERT_TRUE(third.Load());
  EXPECT_FALSE(third.Get("map.key"));
}

TEST(UserSettings, LinesThatAreNoSettingsAreSkipped) {
  // A line counts only if it has an equals sign and a valid key. The first equals sign splits it,
  // so "x=a=b" gives x the value "a=b", while "empty=" is kept with an empty value.
  const auto values = UserSettings::Parse("# comment\n\nnot a setting\nbad key=1\nok=2\nempty=\nx=a=b\n");
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"ok", "2"}, {"empty", ""}, {"x", "a=b"}}));
}

TEST(UserSettings, TheFileLivesInTheUsersConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied before the variable is changed, because setenv may invalidate the pointer getenv
  // returned.
  const std::string keep = saved ? saved : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(UserSettings::DefaultPath(), "/somewhere/config/tarvix/settings");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
  setenv("HOME", "/home/user", 1);
  EXPECT_EQ(UserSettings::DefaultPath(), "/home/user/.config/tarvix/settings");
  setenv("HOME", home.c_str(), 1);
  // A variable that was unset must be removed again, since unset and empty are different states
  // for later tests in this process.
  if (saved) {
    setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace tarvix
