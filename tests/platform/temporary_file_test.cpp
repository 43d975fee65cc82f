// Temporary files left by a killed run: ours (by name), untouched for long enough, and of a process that is gone, are
// removed the next time we write into their folder; nothing else is.
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "library/export_copy.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

// A process number no process has now: a child's that has ended and been waited for.
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

void Age(const fs::path& path, long long seconds) {
  const timespec times[2] = {{static_cast<time_t>(std::time(nullptr) - seconds), 0},
                             {static_cast<time_t>(std::time(nullptr) - seconds), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(StaleTemporaryFiles, OnlyOursThatNoRunWillFinishAreRemoved) {
  test::TempDir dir;
  const std::string gone = std::to_string(GonePid()), alive = std::to_string(getppid());
  const struct {
    std::string name;
    long long age_seconds;
    bool removed;
  } cases[] = {
      {".tarvix-" + gone + "-3.part", 3 * 60, true},           // a killed export's copy
      {".tarvix-" + gone + "-4.tmp", 10, false},               // too fresh: a writer elsewhere may still be at it
      {".tarvix-" + gone + "-5", 3 * 60, true},                // no suffix
      {".tarvix-" + alive + "-6.settings", 60 * 60, false},    // its process runs
      {".tarvix-" + alive + "-7.part", 25 * 60 * 60, true},    // untouched for a day, whoever has that number now
      {".tarvix-" + gone + "-x.part", 25 * 60 * 60, false},    // not our name
      {".tarvix--8.part", 25 * 60 * 60, false},
      {".tarvix-" + gone + "-9part", 25 * 60 * 60, false},
      {"tarvix-" + gone + "-10.part", 25 * 60 * 60, false},
      {"Event_24_05_17_08_30_15.ts", 25 * 60 * 60, false},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.path() / c.name) << "left";
    Age(dir.path() / c.name, c.age_seconds);
  }
  // A folder and a link with our names are no files of ours.
  fs::create_directory(dir.path() / (".tarvix-" + gone + "-11.part"));
  fs::create_symlink(dir.path() / "Event_24_05_17_08_30_15.ts", dir.path() / (".tarvix-" + gone + "-12.part"));
  Age(dir.path() / (".tarvix-" + gone + "-11.part"), 25 * 60 * 60);
  Age(dir.path() / (".tarvix-" + gone + "-12.part"), 25 * 60 * 60);

  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path().string() + "/", std::time(nullptr)), 3);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir.path() / (".tarvix-" + gone + "-11.part")));
  EXPECT_TRUE(fs::is_symlink(dir.path() / (".tarvix-" + gone + "-12.part")));
  EXPECT_TRUE(fs::exists(dir.path() / "Event_24_05_17_08_30_15.ts")) << "a link's target is never touched";
}

// A run killed (kill -9) in the middle of writing leaves its temporary file; the next export into that folder,
// minutes later, removes it.
TEST(StaleTemporaryFiles, AKilledRunsLeftoverGoesWithTheNextWriteIntoItsFolder) {
  test::TempDir card, desktop;
  const std::string folder = desktop.path().string() + "/";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    std::string path;
    const int fd = CreateTemporaryFile(folder, ".part", path);
    const std::string block(1 << 20, 'r');
    if (fd < 0 || !WriteAll(fd, block.data(), block.size()) || write(ready[1], "w", 1) != 1) _exit(1);
    for (;;) pause();
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(desktop.path())) left.push_back(entry.path());
  ASSERT_EQ(left.size(), 1u);
  Age(left[0], 5 * 60);

  const fs::path recording = card.path() / "Event_24_05_17_08_30_15.ts";
  std::ofstream(recording) << "a recording";
  ASSERT_TRUE(ExportRecording(recording.string(), folder, recording.filename().string()));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(desktop.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"Event_24_05_17_08_30_15.ts"});
}

}  // namespace
}  // namespace tarvix
