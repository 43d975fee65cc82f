/*
 * Runs programs as child processes and uses them to make the recordings that tests read.
 * MakeTestRecording gives the maker the video from SharedVideo, which is made once and kept in the
 * build folder, so only the part around it is new for each test. Both go through RunProgram, which
 * waits for the child and returns its exit status and output. A lock file guards the shared video
 * while it is looked up or made.
 */
#include "telemetry/maker_recordings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/file_lock.h"

extern char** environ;

namespace fs = std::filesystem;

namespace tarvix::test {
namespace {

// A file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Output goes to files rather than pipes, so a child that prints a lot cannot block while this
// side waits. The status keeps its initial value when the child cannot be started or is ended by a
// signal. The list must hold at least the program's name.
RunResult RunProgram(const std::vector<std::string>& argv) {
  TempDir scratch;
  const fs::path out = scratch.path() / "out", err = scratch.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  RunResult result;
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = Slurp(out);
  result.err = Slurp(err);
  return result;
}

RunResult MakeVideo(const fs::path& out, int seconds, const std::string& label, int bframes) {
  return RunProgram({BuildPath("make-recording").string(), "video", out.string(), "--seconds", std::to_string(seconds),
                     "--size", "320x180", "--label", label, "--bframes", std::to_string(bframes)});
}

fs::path SharedVideo() {
  const fs::path maker = BuildPath("make-recording");
  struct stat info {};
  ::stat(maker.c_str(), &info);
  // Named after the maker's build time: a rebuilt maker makes a fresh video.
  const fs::path folder = BuildPath("test-recordings");
  fs::create_directories(folder);
  const fs::path video = folder / ("video-" + std::to_string(info.st_mtime) + ".ts");
  // Held until the function returns, so checking for the video and making it are one step. The
  // loop below spares the lock file, whose name starts with "video." and not "video-".
  const FileLock lock(folder / "video.lock");
  if (!fs::exists(video)) {
    std::error_code ignored;
    for (const auto& old : fs::directory_iterator(folder, ignored))
      if (old.path().filename().string().rfind("video-", 0) == 0) fs::remove(old.path(), ignored);  // older maker
    // The video gets its final name only after the maker has ended, so an interrupted run leaves
    // nothing that a later one would take for finished.
    const fs::path partial = video.string() + ".partial";
    const RunResult made = MakeVideo(partial, 3, "TEST");
    EXPECT_EQ(made.status, 0) << made.err;
    fs::rename(partial, video, ignored);
  }
  return video;
}

fs::path MakeTestRecording(const TempDir& dir, const std::string& name, const std::vector<std::string>& options) {
  const fs::path path = dir.path() / name;
  std::vector<std::string> argv = {BuildPath("make-recording").string(), "recording", path.string(), "--video",
                                   SharedVideo().string()};
  argv.insert(argv.end(), options.begin(), options.end());
  const RunResult made = RunProgram(argv);
  EXPECT_EQ(made.status, 0) << made.err;
  return path;
}

}  // namespace tarvix::test
