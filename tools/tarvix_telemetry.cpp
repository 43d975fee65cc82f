// tarvix-telemetry: prints the telemetry of a recording as CSV or as a GPX track.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "telemetry/telemetry_export.h"
#include "telemetry/telemetry_reader.h"

namespace {

// Parses the command line, then streams a recording's telemetry samples to stdout through one of
// two writers. The reader calls back per sample, and the callback hands it to whichever writer was
// created. Errors go to stderr, so they don't mix with redirected output. Exit status is 2 for bad
// arguments and 1 for a failed read or write.
constexpr const char* kUsage = "usage: tarvix-telemetry RECORDING [--format csv|gpx]\n";

int Usage(const char* problem) {
  std::fprintf(stderr, "tarvix-telemetry: %s\n%s", problem, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string recording;
  std::string format = "csv";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing --format with no value fails this test and ends up as an unexpected argument.
    if (arg == "--format" && i + 1 < argc) {
      format = argv[++i];
    } else if (arg.rfind("--format=", 0) == 0) {
      // 9 is the length of "--format=", so "--format=gpx" yields "gpx"; an empty value is rejected
      // by the format check below.
      format = arg.substr(9);
    } else if (arg == "-h" || arg == "--help") {
      std::printf("Prints a recording's position, speed and G-sensor samples.\n%s", kUsage);
      // A second name or an unknown option falls through to the error, but a lone "-" counts as a
      // recording name.
      return 0;
    } else if (recording.empty() && !(arg.size() > 1 && arg[0] == '-')) {
      recording = arg;
    } else {
      return Usage(("unexpected argument: " + arg).c_str());
    }
  }
  if (recording.empty()) return Usage("no recording given");
  if (format != "csv" && format != "gpx") return Usage("the format is csv or gpx");

  // Samples are written as they are read; a failed read finds none, so nothing but the buffered
  // header was written and it is dropped with the writer.
  std::size_t index = 0;
  // Exactly one of these is filled, so testing gpx is enough to pick the writer later.
  std::optional<tarvix::TelemetryCsvWriter> csv;
  std::optional<tarvix::TelemetryGpxWriter> gpx;
  if (format == "gpx") gpx.emplace(stdout, std::filesystem::path(recording).filename().string());
  else csv.emplace(stdout);
  const tarvix::TelemetryReadResult result =
      tarvix::ReadTelemetrySamples(recording, nullptr, [&](const tarvix::TelemetryPacket& sample) {
        if (gpx) gpx->WriteSample(sample.gps);
        else csv->WriteSample(index++, sample.gps, sample.gsensor);
      });
  if (result == tarvix::TelemetryReadResult::kCannotOpen) {
    std::fprintf(stderr, "tarvix-telemetry: cannot read %s: missing, unreadable or not a transport stream\n",
                 recording.c_str());
    return 1;
  }
  if (result == tarvix::TelemetryReadResult::kNoProgram) {
    std::fprintf(stderr, "tarvix-telemetry: cannot read %s: the transport stream has no program table\n",
                 recording.c_str());
    return 1;
  }
  const bool written = gpx ? gpx->Finish() : csv->Finish();
  return written && !std::ferror(stdout) ? 0 : 1;
}
