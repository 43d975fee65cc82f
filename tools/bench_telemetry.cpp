// bench-telemetry: how fast the telemetry of a recording is read, against the I/O limit
// (cat FILE > /dev/null) and against ffmpeg copying the same data stream out. Run it on a large
// recording that is in the page cache (tools/bench-telemetry.sh makes one of 500 MB).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

  // The reader's "Open File" lines would be timed with it; they go nowhere during the runs.
  std::fflush(stderr);
  const int saved_stderr = ::dup(2);
  const int null_fd = ::open("/dev/null", O_WRONLY);
  ::dup2(null_fd, 2);

  RunQuietly({"cat", path});  // into the page cache
  std::int32_t samples = 0;
  const double cat = BestSeconds(runs, [&] { return RunQuietly({"cat", path}); });
  const double count = BestSeconds(runs, [&] {
    std::int32_t duration = 0;
    samples = tarvix::ReadTelemetry(path, nullptr, nullptr, &duration, 0);
    return true;
  });
  const double open_like_player = BestSeconds(runs, [&] {
    const std::int32_t n = tarvix::ReadTelemetry(path, nullptr, nullptr, nullptr, 0);
    std::vector<tarvix::GpsRecord> gps(static_cast<std::size_t>(n));
    std::vector<tarvix::GSensorRecord> gsensor(static_cast<std::size_t>(n));
    return tarvix::ReadTelemetry(path, gps.data(), gsensor.data(), nullptr, n) == n;
  });
  const double ffmpeg = BestSeconds(std::min(runs, 3), [&] {
    return RunQuietly({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:d", "-c", "copy", "-f", "data", "-"});
  });

  ::dup2(saved_stderr, 2);
  std::printf("recording: %s, %.1f MB, %d telemetry samples, best of %d runs\n", path.c_str(), megabytes, samples, runs);
  std::printf("  cat > /dev/null           %8.3f s %9.0f MB/s\n", cat, megabytes / cat);
  std::printf("  ReadTelemetry (one pass)  %8.3f s %9.0f MB/s\n", count, megabytes / count);
  std::printf("  player open (two passes)  %8.3f s %9.0f MB/s\n", open_like_player, 2 * megabytes / open_like_player);
  if (ffmpeg > 0) std::printf("  ffmpeg -map 0:d -c copy   %8.3f s %9.0f MB/s\n", ffmpeg, megabytes / ffmpeg);
  else std::printf("  ffmpeg -map 0:d -c copy   failed (no data stream?)\n");
  std::printf("throughput of ReadTelemetry: %.2f of cat (target >= 0.5)", cat / count);
  if (ffmpeg > 0) std::printf(", %.1fx ffmpeg (target >= 5)", ffmpeg / count);
  std::printf("\n");
  return 0;
}
