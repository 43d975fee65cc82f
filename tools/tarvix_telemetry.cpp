// tarvix-telemetry: prints the telemetry of a recording as CSV or as a GPX track.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "evidence/clock_zone.h"
#include "evidence/moment_time.h"
#include "platform/error_reason.h"
#include "platform/log_text.h"
#include "settings/user_settings.h"
#include "telemetry/telemetry_export.h"
#include "telemetry/telemetry_reader.h"

namespace {

constexpr const char* kUsage =
    "usage: tarvix-telemetry RECORDING [--format csv|gpx] [--zone +HH:MM]\n"
    "  --zone   the camera clock's offset from UTC, for a card whose settings file does not say it\n";

int Usage(const char* problem) {
  std::fprintf(stderr, "tarvix-telemetry: %s\n%s", problem, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string recording;
  std::string format = "csv";
  std::optional<int> zone;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--format" && i + 1 < argc) {
      format = argv[++i];
    } else if (arg.rfind("--format=", 0) == 0) {
      // Skips the 9 characters of --format=, so --format=gpx leaves gpx. An empty value is
      // accepted here and refused by the format check after the loop.
      format = arg.substr(9);
    } else if (arg == "--zone" && i + 1 < argc) {
      zone = tarvix::ParseOffsetText(argv[++i]);
      if (!zone) return Usage("the zone is an offset from UTC such as +09:00 or -03:30");
    } else if (arg == "-h" || arg == "--help") {
      std::printf("Prints a recording's position, speed and G-sensor samples with their times.\n%s", kUsage);
      return 0;
    } else if (recording.empty() && !(arg.size() > 1 && arg[0] == '-')) {
      // The first name that is not an option is the recording; a second one falls through to the
      // error below.
      recording = arg;
    } else {
      // The joined string is a temporary that lives until the call has returned, so passing its
      // characters is valid.
      return Usage(("unexpected argument: " + arg).c_str());
    }
  }
  if (recording.empty()) return Usage("no recording given");
  if (format != "csv" && format != "gpx") return Usage("the format is csv or gpx");

  // Only a file is read: a pipe or a device would be waited on for ever, a folder read as nothing.
  struct stat status {};
  if (stat(recording.c_str(), &status) != 0) {
    std::fprintf(stderr, "tarvix-telemetry: cannot read %s: %s\n", tarvix::SafeLogText(recording).c_str(),
                 tarvix::ErrorReason(errno).c_str());
    return 1;
  }
  if (!S_ISREG(status.st_mode)) {
    std::fprintf(stderr, "tarvix-telemetry: cannot read %s: it is not a file (a pipe, a device or a folder)\n",
                 tarvix::SafeLogText(recording).c_str());
    return 1;
  }
  // The two results tested below end the program with status 1; any other result goes on to the
  // writers.
  const tarvix::TelemetryTrack track = tarvix::LoadTelemetry(recording);
  if (track.result == tarvix::TelemetryReadResult::kCannotOpen) {
    std::fprintf(stderr, "tarvix-telemetry: cannot read %s: unreadable or not a transport stream\n",
                 tarvix::SafeLogText(recording).c_str());
    return 1;
  }
  if (track.result == tarvix::TelemetryReadResult::kNoProgram) {
    std::fprintf(stderr, "tarvix-telemetry: cannot read %s: the transport stream has no program table\n",
                 tarvix::SafeLogText(recording).c_str());
    return 1;
  }
  tarvix::UserSettings settings;
  settings.Load();
  // The recording's times are worked out from the bare file name, while the clock zone is looked
  // up with the full path.
  const std::string name = std::filesystem::path(recording).filename().string();
  // Both writers get this by pointer, so it has to stay alive until they return.
  const tarvix::TrackTiming timing{
      tarvix::RecordingTimes(name, tarvix::ClockZoneOfRecording(recording, &settings, zone)), track.duration_ms,
      track.gps.size()};
  if (format == "gpx") tarvix::WriteTelemetryGpx(stdout, track, name, {}, &timing);
  else tarvix::WriteTelemetryCsv(stdout, track, {}, &timing);
  // Output is buffered, so a full disk or a closed pipe may show up only at the flush; ferror also
  // catches a write that failed earlier. Either one gives status 1, so that a cut-off track is not
  // taken for a whole one.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
