// bench-telemetry: how fast the telemetry of a recording is read in process, against the I/O limit
// (cat FILE > /dev/null) and against ffmpeg copying the same data stream out, and how long tarvix-telemetry
// takes to write the CSV of the same recording. Run it on a large recording that is in the page cache
// (tools/bench-telemetry.sh makes one of 500 MB). Each figure is the best of several runs, in wall-clock time and
// in processor time (user and system): on a shared machine the processor time is the steadier comparison.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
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

struct Timing {
  double wall = 1e300;  // seconds
  double cpu = 1e300;   // seconds of user and system time
  bool ok() const { return wall < 1e300; }
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double ThreadCpuSeconds() {
  timespec now {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs a program with its standard output and error thrown away; true when it exits with 0. `cpu_seconds`
// receives the processor time it used.
bool RunQuietly(const std::vector<std::string>& argv, double* cpu_seconds = nullptr) {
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
  rusage usage {};
  if (!started || wait4(child, &status, 0, &usage) != child) return false;
  if (cpu_seconds != nullptr) *cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Best of `runs` times of a program.
Timing TimeProgram(int runs, const std::vector<std::string>& argv) {
  Timing best;
  for (int i = 0; i < runs; ++i) {
    double cpu = 0;
    const auto start = Clock::now();
    if (!RunQuietly(argv, &cpu)) return Timing{};
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, cpu);
  }
  return best;
}

// Best of `runs` times of work done in this thread.
Timing TimeInProcess(int runs, const std::function<bool()>& work) {
  Timing best;
  for (int i = 0; i < runs; ++i) {
    const double cpu_start = ThreadCpuSeconds();
    const auto start = Clock::now();
    if (!work()) return Timing{};
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, ThreadCpuSeconds() - cpu_start);
  }
  return best;
}

void PrintTime(const char* what, const Timing& t, double megabytes) {
  if (!t.ok()) std::printf("  %-34s failed\n", what);
  else std::printf("  %-34s %8.3f s %8.3f s %9.0f MB/s\n", what, t.wall, t.cpu, megabytes / t.wall);
}

// "a of b": how a compares with b as wall-clock and as processor time.
void PrintRatio(const char* what, double wall, double cpu, const char* target) {
  std::printf("%s: %.2f (wall clock), %.2f (processor time); target %s\n", what, wall, cpu, target);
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
  const Timing cat = TimeProgram(runs, {"cat", path});
  const Timing load = TimeInProcess(runs, [&] {
    const tarvix::TelemetryTrack track = tarvix::LoadTelemetry(path);
    samples = track.gps.size();
    return track.result == tarvix::TelemetryReadResult::kRead;
  });
  const Timing csv = TimeProgram(runs, {tool, path});
  const Timing ffmpeg = TimeProgram(std::min(runs, 3), {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:d",
                                                        "-c", "copy", "-f", "data", "-"});

  ::dup2(saved_stderr, 2);
  std::printf("recording: %s, %.1f MB, %zu telemetry samples, best of %d runs\n", path.c_str(), megabytes, samples,
              runs);
  std::printf("  %-34s %10s %10s %14s\n", "", "wall", "processor", "");
  PrintTime("cat > /dev/null", cat, megabytes);
  PrintTime("LoadTelemetry (in-process read)", load, megabytes);
  PrintTime("ffmpeg -map 0:d -c copy", ffmpeg, megabytes);
  PrintTime("tarvix-telemetry (CSV) > /dev/null", csv, megabytes);
  if (!cat.ok() || !load.ok()) return 1;
  PrintRatio("in-process read against cat (speed)", cat.wall / load.wall, cat.cpu / load.cpu, ">= 0.5");
  if (ffmpeg.ok())
    PrintRatio("in-process read against ffmpeg (speed)", ffmpeg.wall / load.wall, ffmpeg.cpu / load.cpu, ">= 10");
  if (csv.ok())
    PrintRatio("tarvix-telemetry CSV against the in-process read (time)", csv.wall / load.wall, csv.cpu / load.cpu,
               "<= 2");
  return 0;
}
