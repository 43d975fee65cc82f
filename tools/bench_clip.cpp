// bench-clip: how fast an evidence clip of a 60 s two-channel recording (1280x720 front, 640x360 rear, with
// telemetry) is exported, against real time and against the ffmpeg command doing the same composition
// (-filter_complex with pad, scale, overlay and drawtext) with the same encoder settings on the same input.
// Runs alternate, so that other load on the machine falls on both alike.
//   bench-clip [FOLDER] [ROUNDS]   (the recording is made once and kept in FOLDER, default ./bench)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "clip/clip_compose.h"
#include "clip/clip_export.h"
#include "clip/clip_geometry.h"
#include "clip/clip_output.h"
#include "recording_kit/recording_maker.h"

// Times ExportClip in this process and an ffmpeg command in a child process on one input, round by
// round, and compares the medians of wall and CPU time. main makes the recording if it is absent,
// then calls TimeOurs and TimeFfmpeg in turn. Both clear a shared ok flag on failure, which ends
// the loop after that round and makes the exit status 1. The command takes its layout from
// ClipGeometryFor and its encoder settings from the tarvix::clip constants that main also prints.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 60;
constexpr int kFrontWidth = 1280, kFrontHeight = 720, kRearWidth = 640, kRearHeight = 360, kFps = 25;
// The recording's start time (2015-05-21 13:08:51, as in its name) for the ffmpeg command's clock text.
constexpr const char* kStartEpoch = "1432213731";

// Both in seconds. With several threads at work, cpu can exceed wall.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

// User plus system time so far, so callers subtract two readings. RUSAGE_SELF covers all threads
// of this process; RUSAGE_CHILDREN counts a child only once it has been waited for.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// True only when the program started and exited with status 0; death by a signal counts as
// failure. It is looked up in PATH, with no shell in between, so the filter graph's quotes and
// backslashes reach ffmpeg unchanged.
bool Run(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // The pointers refer to argv's own strings, which outlive the spawn call; the cast only fits the
  // C signature.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  int status = -1;
  const bool started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A drawtext filter at a bar field's place.
std::string Text(const tarvix::ClipGeometry& g, tarvix::ClipBarField field, const std::string& font,
                 const std::string& text) {
  const tarvix::ClipBox& box = g.fields[field];
  // Centres the text by its font size: in a box 40 high at y 100, a font of 20 starts at 110.
  return "drawtext=fontfile=" + font + ":fontsize=" + std::to_string(g.font_size) + ":fontcolor=white:x=" +
         std::to_string(box.x) + ":y=" + std::to_string(box.y + (box.height - g.font_size) / 2) + ":text='" + text +
         "'";
}

// The same picture as the export: canvas with the bar, the rear framed in the corner, four texts. The command
// cannot read the telemetry, so speed, position and G-sensor are fixed texts of the same length; the clock runs.
std::string FilterGraph(const tarvix::ClipGeometry& g) {
  const std::string font = tarvix::clip::BarFontFile();
  // The rear picture is padded by b on each side, so the overlay starts b further left and up; the
  // picture itself then lands exactly on g.rear, with the white border around it.
  const int b = g.rear_border;
  return "[0:v:0]pad=" + std::to_string(g.width) + ":" + std::to_string(g.height) + ":0:0:black[canvas];" +
         "[0:v:1]scale=" + std::to_string(g.rear.width) + ":" + std::to_string(g.rear.height) +
         ":flags=bilinear,pad=" + std::to_string(g.rear.width + 2 * b) + ":" + std::to_string(g.rear.height + 2 * b) +
         ":" + std::to_string(b) + ":" + std::to_string(b) + ":white[rear];" + "[canvas][rear]overlay=" +
         std::to_string(g.rear.x - b) + ":" + std::to_string(g.rear.y - b) + ":format=yuv420," +
         Text(g, tarvix::kBarTime, font, std::string("%{pts\\:gmtime\\:") + kStartEpoch + "}") + "," +
         Text(g, tarvix::kBarSpeed, font, " 54 km/h") + "," +
         Text(g, tarvix::kBarPosition, font, "37.343898, 127.105998") + "," +
         Text(g, tarvix::kBarGSensor, font, "X\\:0012 Y\\:-003 Z\\:0256") + ",format=yuv420p[picture]";
}

std::vector<std::string> FfmpegCommand(const std::string& input, const std::string& output) {
  using namespace tarvix::clip;
  const tarvix::ClipGeometry g =
      tarvix::ClipGeometryFor(tarvix::ClipLayout::kPictureInPicture, kFrontWidth, kFrontHeight, kRearWidth, kRearHeight);
  // -y lets each round overwrite the previous output. -g counts frames, hence seconds times kFps.
  return {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", input, "-filter_complex", FilterGraph(g),
          "-map", "[picture]", "-map", "0:a", "-c:v", "libx264", "-preset", kX264Preset, "-crf", kX264Crf,
          "-g", std::to_string(kKeyFrameSeconds * kFps), "-c:a", "aac", "-b:a", std::to_string(kSoundBitRate),
          "-movflags", "+faststart", output};
}

// Only ever clears *ok, so an earlier failure survives a later success.
Timing TimeOurs(const std::string& input, const std::string& output, bool* ok) {
  tarvix::ClipRequest request;
  request.input_path = input;
  request.output_path = output;
  const std::atomic<bool> cancel{false};
  const double cpu = CpuSeconds(RUSAGE_SELF);
  const auto start = Clock::now();
  const tarvix::ClipResult result = tarvix::ExportClip(request, nullptr, cancel);
  // Braced initialisers are evaluated left to right: the wall clock stops before the CPU time is
  // read.
  Timing t{std::chrono::duration<double>(Clock::now() - start).count(), CpuSeconds(RUSAGE_SELF) - cpu};
  if (result.outcome != tarvix::ClipOutcome::kDone) {
    std::fprintf(stderr, "bench-clip: the export failed: %s\n", result.message.c_str());
    *ok = false;
  }
  return t;
}

Timing TimeFfmpeg(const std::string& input, const std::string& output, bool* ok) {
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = Clock::now();
  if (!Run(FfmpegCommand(input, output))) {
    std::fprintf(stderr, "bench-clip: the ffmpeg command failed\n");
    *ok = false;
  }
  // Run has already waited for the child, so its CPU time is included in the difference.
  return Timing{std::chrono::duration<double>(Clock::now() - start).count(), CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

// Needs at least one value. An even count averages the middle two: 1, 2, 3, 4 gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? argv[1] : "bench";
  // atoi yields 0 for text that is no number; raising it to 1 keeps the medians from being taken
  // over nothing.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string input = (folder / "Rec_15_05_21_13_08_51.ts").string();
  // An existing file is reused by its name alone, so a change to the constants above takes effect
  // only once the old recording is deleted.
  if (!fs::exists(input)) {
    std::printf("making a %g s recording, %dx%d front and %dx%d rear at %d frames a second...\n", kSeconds,
                kFrontWidth, kFrontHeight, kRearWidth, kRearHeight, kFps);
    tarvix::kit::RecordingOptions options;
    options.video.seconds = options.drive.seconds = kSeconds;
    options.video.width = kFrontWidth;
    options.video.height = kFrontHeight;
    options.video.rear_width = kRearWidth;
    options.video.rear_height = kRearHeight;
    options.video.fps = kFps;
    options.video.label = "BENCH";
    std::string error;
    if (!tarvix::kit::MakeRecording(options, input, "", &error)) {
      std::fprintf(stderr, "bench-clip: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("encoder settings (both): libx264 -preset %s -crf %s -g %d, yuv420p, threads auto; "
              "aac %d bit/s; mp4 +faststart\n",
              tarvix::clip::kX264Preset, tarvix::clip::kX264Crf, tarvix::clip::kKeyFrameSeconds * kFps,
              tarvix::clip::kSoundBitRate);

  double load[3] = {};
  // getloadavg returns how many averages it filled in, or -1, so load[0] is printed only when it
  // was set.
  if (getloadavg(load, 3) > 0) std::printf("load average before: %.2f (%u cores)\n", load[0], std::thread::hardware_concurrency());
  bool ok = true;
  std::vector<double> ours_wall, ours_cpu, ffmpeg_wall, ffmpeg_cpu;
  for (int round = 1; round <= rounds && ok; ++round) {
    const Timing ours = TimeOurs(input, (folder / "ours.mp4").string(), &ok);
    const Timing ffmpeg = TimeFfmpeg(input, (folder / "ffmpeg.mp4").string(), &ok);
    std::printf("round %d: export %.2f s (cpu %.2f s), ffmpeg command %.2f s (cpu %.2f s)\n", round, ours.wall,
                ours.cpu, ffmpeg.wall, ffmpeg.cpu);
    // Shows each round as it ends even when the output goes to a pipe or file.
    std::fflush(stdout);
    ours_wall.push_back(ours.wall);
    ours_cpu.push_back(ours.cpu);
    ffmpeg_wall.push_back(ffmpeg.wall);
    ffmpeg_cpu.push_back(ffmpeg.cpu);
  }
  if (!ok) return 1;
  if (getloadavg(load, 3) > 0) std::printf("load average after: %.2f\n", load[0]);
  const double ours = Median(ours_wall), theirs = Median(ffmpeg_wall);
  // Real-time speed is recording length over wall time: a 60 s recording exported in 20 s is
  // 3.00x.
  std::printf("median of %d: export %.2f s = %.2fx real time (cpu %.2f s); ffmpeg command %.2f s = %.2fx real time "
              "(cpu %.2f s)\n",
              rounds, ours, kSeconds / ours, Median(ours_cpu), theirs, kSeconds / theirs, Median(ffmpeg_cpu));
  // Above 1 favours the export in both figures: 30 s for the command against 20 s gives 1.50x.
  std::printf("export against the ffmpeg command: %.2fx as fast (cpu: %.2fx)\n", theirs / ours,
              Median(ffmpeg_cpu) / Median(ours_cpu));
  // Both conditions must hold for "met". The verdict is only printed; a missed target still exits
  // with 0.
  std::printf("target: at least 2x real time and no slower than the ffmpeg command: %s\n",
              kSeconds / ours >= 2 && ours <= theirs ? "met" : "NOT met");
  return 0;
}
