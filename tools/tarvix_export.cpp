// tarvix-export: cuts an evidence clip out of a recording for batch use, through the same code as the viewer.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "evidence/clock_zone.h"
#include "evidence/evidence_package.h"
#include "clip/clip_export.h"
#include "clip/clip_span.h"
#include "library/recording_name.h"
#include "settings/user_settings.h"

namespace {

constexpr const char* kUsage =
    "usage: tarvix-export RECORDING... [--from S] [--to S] [--layout pip|side] [--units kmh|mph]\n"
    "                 [--zone +HH:MM] [--crop WxH+X+Y] OUT.mp4\n"
    "       tarvix-export RECORDING [--from S] [--to S] [--at S] [options] --evidence OUT_FOLDER\n"
    "  RECORDING...   one recording, or several recordings of one drive (in any order): the clip then runs\n"
    "                 across them, each joined to the next with no gap and no frame twice\n"
    "  --from, --to   the span in seconds (or M:SS) of playback time; of several recordings, from the first\n"
    "                 one's start by the times in their names, gaps between them counted; default: everything\n"
    "  --layout       the rear camera as a picture in picture (default) or side by side\n"
    "  --units        the speed in the bar in km/h (default) or mph\n"
    "  --zone         the camera clock's offset from UTC, for a card whose settings file does not say it\n"
    "                 (default: the zone set for the card in the viewer)\n"
    "  --crop         the front picture is this part of the recording's (width x height + left + top, in its\n"
    "                 pixels; even width and height), enlarged by a whole factor with its pixels kept square\n"
    "  --evidence     make an evidence package in OUT_FOLDER (a new folder): a copy of the recording checked\n"
    "                 against the card, the clip, its track, snapshots of the moment, report.pdf, manifest.json,\n"
    "                 manifest.txt and SHA256SUMS; check it later with tarvix-verify\n"
    "  --at           the moment of the package's snapshots and report; default: the middle of the span\n"
    "  OUT.mp4        the clip; its track is written beside it as OUT.gpx and OUT.csv.\n"
    "                 An existing folder: the clip is named after the recording and the span inside it.\n";

// Set by the signal handler and handed to the export, which takes it as its cancel flag; nothing
// here sets it back to false.
std::atomic<bool> g_cancel{false};

// Does no more than store the flag, since little else is allowed inside a signal handler. Printing
// and the exit status are left to main, once the export has returned its result.
void OnSignal(int) { g_cancel = true; }

// Returns 2 for a wrong command line, so that a script can tell it from a failed export, which
// returns 1.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "tarvix-export: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// "35", "35.5", "1:05" or "1:02:05" as milliseconds; -1 when it is none of these.
std::int64_t ParseTime(const std::string& text) {
  // Each further field moves the earlier ones up by a factor of 60: for 1:02:05 the total goes 1,
  // 62, 3725, which returns 3725000. Fields are not held below 60, so 0:90 is the same as 90.
  double total = 0;
  std::size_t start = 0;
  for (int part = 0; part < 3; ++part) {
    const std::size_t colon = text.find(':', start);
    const std::string field = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    // An empty field has to be refused by itself, because strtod would read it as 0 and stop at
    // the terminator, just as after a good number. Writing !(value >= 0) also refuses NaN, for
    // which every comparison is false, and isfinite refuses the infinities that strtod accepts.
    if (field.empty() || *end != '\0' || !(value >= 0) || !std::isfinite(value)) return -1;
    total = total * 60 + value;
    if (colon == std::string::npos) return static_cast<std::int64_t>(std::llround(total * 1000));
    start = colon + 1;
  }
  // Reached when a colon follows the third field, so 1:2:3:4 is refused and not cut short.
  return -1;
}

bool IsFolder(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as one; a path that does not exist
  // gives false.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void ShowProgress(double fraction, double seconds_left) {
  // A negative seconds_left means that there is no estimate. The carriage return rewrites the same
  // line, and the spaces in the second form wipe out a time left over from the first: 125 seconds
  // show as 2:05 left.
  if (seconds_left >= 0)
    std::fprintf(stderr, "\r%3d%%  %d:%02d left ", static_cast<int>(fraction * 100), static_cast<int>(seconds_left) / 60,
                 static_cast<int>(seconds_left) % 60);
  else
    std::fprintf(stderr, "\r%3d%%            ", static_cast<int>(fraction * 100));
}

}  // namespace

int main(int argc, char** argv) {
  tarvix::ClipRequest request;
  std::string output;
  std::optional<int> zone;
  std::string evidence_folder;
  // Keeps this marker unless --at is given, which leaves the choice of the moment to the evidence
  // package.
  std::int64_t moment_ms = tarvix::kMomentInTheMiddle;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options that test has_value in their own condition fall through to the unexpected argument
    // message when they come last; --from, --to, --at and --evidence name what they need instead.
    const bool has_value = i + 1 < argc;
    if (arg == "-h" || arg == "--help") {
      std::printf("Cuts a clip of both cameras with the time, speed and position burned in.\n%s", kUsage);
      return 0;
    }
    if (arg == "--from" || arg == "--to" || arg == "--at") {
      if (!has_value) return Usage(arg + " needs a time");
      const std::int64_t ms = ParseTime(argv[++i]);
      if (ms < 0) return Usage(arg + " takes seconds, such as 5, 12.5 or 1:05");
      (arg == "--from" ? request.from_ms : arg == "--to" ? request.to_ms : moment_ms) = ms;
    } else if (arg == "--evidence") {
      if (!has_value) return Usage("--evidence needs the package's folder");
      evidence_folder = argv[++i];
    } else if (arg == "--layout" && has_value) {
      const std::string value = argv[++i];
      if (value != "pip" && value != "side") return Usage("the layout is pip or side");
      request.layout = value == "pip" ? tarvix::ClipLayout::kPictureInPicture : tarvix::ClipLayout::kSideBySide;
    } else if (arg == "--units" && has_value) {
      const std::string value = argv[++i];
      if (value != "kmh" && value != "mph") return Usage("the units are kmh or mph");
      request.speed_unit = value == "kmh" ? tarvix::SpeedUnit::kKmh : tarvix::SpeedUnit::kMph;
    } else if (arg == "--zone" && has_value) {
      // The value is taken by position before any test for a leading dash, which is what lets an
      // offset such as -03:30 through.
      zone = tarvix::ParseOffsetText(argv[++i]);
      if (!zone) return Usage("the zone is an offset from UTC such as +09:00 or -03:30");
    } else if (arg == "--crop" && has_value) {
      request.front_crop = tarvix::ParseClipCrop(argv[++i]);
      if (!request.front_crop) return Usage("--crop takes WxH+X+Y, such as 320x180+640+360");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unexpected argument: " + arg);
    } else {
      // A lone dash ends up here too, as a name. Recordings and output are told apart after the
      // loop, because which name is last is not known before.
      positional.push_back(arg);
    }
  }
  // The last name is the output, unless a package folder is.
  if (evidence_folder.empty() && positional.size() >= 2) {
    output = positional.back();
    positional.pop_back();
  }
  if (positional.empty()) return Usage("no recording given");
  // A single name without --evidence is taken as the recording, so it is the output that is
  // reported missing.
  if (output.empty() && evidence_folder.empty()) return Usage("no output file given");
  if (!output.empty() && !evidence_folder.empty()) return Usage("give either OUT.mp4 or --evidence OUT_FOLDER");
  if (!evidence_folder.empty() && positional.size() > 1)
    return Usage("an evidence package holds one recording: give one RECORDING with --evidence");
  // A recording named as the output would be overwritten: they are only ever read.
  if (!output.empty() && !IsFolder(output) && tarvix::FileTypeOfName(output) == tarvix::FileType::Ts &&
      access(output.c_str(), F_OK) == 0)
    return Usage(output + " is a recording: name the clip's .mp4 file last");
  // The conditional picks the field to assign to: an existing folder goes to output_folder,
  // anything else to output_path. The field not chosen keeps its default.
  if (!output.empty()) (IsFolder(output) ? request.output_folder : request.output_path) = output;
  if (positional.size() == 1) {
    request.input_path = positional.front();
  } else {
    // With several recordings, --from and --to count along the whole drive. The helpers return an
    // empty string on success and otherwise the text to print, and such a problem ends with status
    // 1, as the command line itself was well formed.
    tarvix::Drive drive;
    if (const std::string problem = tarvix::DriveOfRecordings(positional, &drive); !problem.empty()) {
      std::fprintf(stderr, "tarvix-export: %s\n", problem.c_str());
      return 1;
    }
    // The marker for an open end is replaced by the drive's full length, so SetDriveSpan is given
    // a real end time.
    const std::int64_t to_ms = request.to_ms == tarvix::kClipToEnd ? drive.DurationMs() : request.to_ms;
    if (const std::string problem = tarvix::SetDriveSpan(request, drive, request.from_ms, to_ms); !problem.empty()) {
      std::fprintf(stderr, "tarvix-export: %s\n", problem.c_str());
      return 1;
    }
  }
  // The crop is checked only now because the check takes the whole request, with its recordings
  // and span filled in.
  if (request.front_crop) {
    if (const std::string problem = tarvix::FrontCropProblem(request); !problem.empty()) return Usage(problem);
  }
  tarvix::UserSettings settings;
  settings.Load();
  // Has to follow the choice of recordings, since it looks the zone up by request.input_path. The
  // zone is empty when --zone was not given.
  request.zone = tarvix::ClockZoneOfRecording(request.input_path, &settings, zone);

  // Installed just before the long work: until here Ctrl-C ends the program at once, from here on
  // it asks the export to stop.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Progress rewrites one line with carriage returns, which would only clutter a log file, so it
  // is shown when standard error is a terminal and the callback is null otherwise.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  const tarvix::ClipProgressCallback progress = terminal ? tarvix::ClipProgressCallback(ShowProgress) : nullptr;
  tarvix::ClipResult result;
  if (evidence_folder.empty()) {
    // A plain clip has no use for moment_ms, so --at changes nothing on this path.
    result = tarvix::ExportClip(request, progress, g_cancel);
  } else {
    tarvix::EvidenceRequest evidence;
    // The request must be complete at this point, with crop, zone and span settled.
    evidence.clip = request;
    evidence.moment_ms = moment_ms;
    evidence.package_folder = evidence_folder;
    result = tarvix::MakeEvidencePackage(evidence, progress, g_cancel);
  }
  // Ends the progress line, so that a message does not start in the middle of it.
  if (terminal) std::fputc('\n', stderr);
  switch (result.outcome) {
    case tarvix::ClipOutcome::kDone:
      // Only the paths of the files made go to standard output, one to a line, for a script to
      // read; messages go to standard error.
      for (const std::string& file : result.files) std::printf("%s\n", file.c_str());
      return 0;
    case tarvix::ClipOutcome::kCancelled:
      std::fprintf(stderr, "tarvix-export: %s\n", result.message.c_str());
      // 130 is the shell's usual status for a program stopped by Ctrl-C (128 + 2); a cancel
      // through SIGTERM returns it as well.
      return 130;
    case tarvix::ClipOutcome::kFailed:
      // Leaves the switch for the shared failure message and status 1 below.
      break;
  }
  std::fprintf(stderr, "tarvix-export: %s\n", result.message.c_str());
  return 1;
}
