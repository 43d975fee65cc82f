// bench-telemetry: how fast the telemetry of a recording is read in process, against the I/O limit
// (cat FILE > /dev/null) and against ffmpeg copying the same data stream out, and how long tarvix-telemetry
// takes to write the CSV of the same recording. Run it on a large recording that is in the page cache
// (tools/bench-telemetry.sh makes one of 500 MB).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "telemetry/telemetry_reader.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program with its standard output and error thrown away; true when it exits with 0.
bool RunQuietly(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  int status = -1;
  const bool started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Best of `runs` wall-clock times in seconds; negative when the work failed.
double BestSeconds(int runs, const std::function<bool()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (!work()) return -1;
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void PrintTime(const char* what, double seconds, double megabytes) {
  if (seconds < 0) std::printf("  %-34s failed\n", what);
  else std::printf("  %-34s %8.3f s %9.0f MB/s\n", what, seconds, megabytes / seconds);
}

// tarvix-telemetry is built beside this program.
std::string ToolBesideThisProgram(const char* name) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? name : (self.parent_path() / name).string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench-telemetry RECORDING [RUNS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    std::fprintf(stderr, "bench-telemetry: cannot read %s\n", path.c_str());
    return 1;
  }
  const double megabytes = static_cast<double>(info.st_size) / 1e6;
  const std::string tool = ToolBesideThisProgram("tarvix-telemetry");

  // The reader's "Open File" lines would be timed with it; they go nowhere during the runs.
  std::fflush(stderr);
  const int saved_stderr = ::dup(2);
  const int null_fd = ::open("/dev/null", O_WRONLY);
  ::dup2(null_fd, 2);

  RunQuietly({"cat", path});  // into the page cache
  std::size_t samples = 0;
  const double cat = BestSeconds(runs, [&] { return RunQuietly({"cat", path}); });
  const double load = BestSeconds(runs, [&] {
    const tarvix::TelemetryTrack track = tarvix::LoadTelemetry(path);
    samples = track.gps.size();
    return track.result == tarvix::TelemetryReadResult::kRead;
  });
  const double csv = BestSeconds(runs, [&] { return RunQuietly({tool, path}); });
  const double ffmpeg = BestSeconds(std::min(runs, 3), [&] {
    return RunQuietly({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:d", "-c", "copy", "-f", "data", "-"});
  });

  ::dup2(saved_stderr, 2);
  std::printf("recording: %s, %.1f MB, %zu telemetry samples, best of %d runs\n", path.c_str(), megabytes, samples,
              runs);
  PrintTime("cat > /dev/null", cat, megabytes);
  PrintTime("LoadTelemetry (in-process read)", load, megabytes);
  PrintTime("ffmpeg -map 0:d -c copy", ffmpeg, megabytes);
  PrintTime("tarvix-telemetry (CSV) > /dev/null", csv, megabytes);
  if (cat > 0 && load > 0) std::printf("in-process read: %.2f of cat's speed (target >= 0.5)", cat / load);
  if (ffmpeg > 0 && load > 0) std::printf(", %.1fx ffmpeg's (target >= 10)", ffmpeg / load);
  std::printf("\n");
  if (csv > 0 && load > 0) std::printf("tarvix-telemetry CSV: %.2fx the in-process read time (target <= 2)\n", csv / load);
  return 0;
}
