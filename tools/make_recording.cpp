// make-recording: writes test recordings of a two-channel dashcam with telemetry, and demo cards.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recording_kit/drive_card.h"
#include "recording_kit/recording_maker.h"

namespace {

using tarvix::kit::Damage;
using tarvix::kit::RecordingOptions;

// Usage() prints this text whole. No parser reads it, so an option, default or limit changed in
// the code has to be changed here by hand as well.
constexpr const char* kUsage =
    "usage:\n"
    "  make-recording recording OUT.ts [options]   a recording with telemetry and its ground truth\n"
    "  make-recording video OUT.ts [video options] the two video channels and audio only\n"
    "  make-recording demo-card DIR [card options] a whole demo memory card\n"
    "  make-recording drive-card DIR [drive card options]\n"
    "                       a card of whole drives cut into recordings, with their truth in\n"
    "                       DIR/drive-card.truth\n"
    "card options:\n"
    "  --seconds S          length of each recording (default 24)\n"
    "  --size WxH           picture size (default 640x360)\n"
    "video options:\n"
    "  --seconds S          length (default 4)\n"
    "  --size WxH           picture size (default 640x360)\n"
    "  --rear-size WxH      the rear channel's picture size (default: the same as --size)\n"
    "  --fps N              frames per second (default 25)\n"
    "  --label TEXT         text shown before the frame counter\n"
    "  --front-quarters     the front picture in four plain quarters: red, green (top), blue,\n"
    "                       yellow (bottom)\n"
    "  --bframes N          B-frames between the reference pictures (default 0), as many cameras write\n"
    "recording options (and the video options):\n"
    "  --video SOURCE.ts    take the video channels from this stream instead of running ffmpeg\n"
    "  --profile P          drive (default), event or parking\n"
    "  --route R            seoul (north/east, default) or buenos-aires (south/west)\n"
    "  --seed N             varies speeds and noise (default 1)\n"
    "  --rate HZ            telemetry samples per second (default 10)\n"
    "  --split BYTES        at most BYTES of a telemetry PES packet per transport packet\n"
    "  --odd-lengths        also write 135- and 137-byte telemetry packets\n"
    "  --damage KIND        telemetry: lose one transport packet of a sample in the middle;\n"
    "                       sync: cut a video packet in the middle short\n"
    "  --no-telemetry       leave the telemetry stream out\n"
    "  --truth FILE         ground truth file (default: OUT with the extension .truth)\n"
    "drive card options:\n"
    "  --seconds S          length of each recording, whole seconds (default 60)\n"
    "  --size WxH, --fps N  picture size and rate (default 160x90, 5)\n"
    "  --frame-codes        the frames numbered in boxes along the bottom left of both pictures,\n"
    "                       counting the drive's frames from its start\n"
    "  --start YY_MM_DD_hh_mm_ss  the first drive's start (default 15_05_21_13_00_00)\n"
    "  --between S          seconds from one drive's end to the next one's start (default 600)\n"
    "  --drive N            a drive of N recordings; the options below apply to the last one\n"
    "                       (without any: one drive of 3 with a brake at 30 s, a jolt at the\n"
    "                       first join and a camera event at 90 s)\n"
    "  --gaps G1,G2,...     whole seconds between its recordings (default 0)\n"
    "  --incident K@S[:D]   K at S seconds into the drive: brake, accelerate, gentle-stop,\n"
    "                       jolt, turn, or gps-gap (lasting D seconds, default 10)\n"
    "  --camera-event S     an event recording from S seconds into the drive\n"
    "  --parked             the car stands the whole time, its fix wandering\n"
    "  --tilted             the camera mounted turned and tilted\n";

// The result is 2, which main passes on as the exit status, so a script can tell a wrong command
// line from a card or recording that could not be made, which ends with 1. A null problem prints
// the usage text alone.
int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "make-recording: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 2;
}

// The whole text must be the number: "24" passes, while "24s" stops at the s and an empty text
// leaves end at its start, and both fail. *out is written in either case, so callers may rely on
// it only after a true result.
bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

// Reads the options from args[first...]; returns a problem text, or null when all were understood.
const char* ParseOptions(const std::vector<std::string>& args, std::size_t first, RecordingOptions* o,
                         std::string* truth) {
  // Values go into *o as they are met, so a later option overrides an earlier one, and after a
  // returned problem *o may be half changed. The callers then give it up and print the usage text.
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& name = args[i];
    const bool has_value = i + 1 < args.size();
    const char* value = has_value ? args[i + 1].c_str() : "";
    double number = 0;
    // The options without a value are handled before the check for a missing one; otherwise
    // --odd-lengths could not stand last on the command line.
    if (name == "--odd-lengths") {
      o->insert.odd_lengths = true;
      continue;
    }
    if (name == "--no-telemetry") {
      o->with_telemetry = false;
      continue;
    }
    if (name == "--front-quarters") {
      o->video.front_quarters = true;
      continue;
    }
    if (!has_value) return "an option is missing its value";
    // Steps over the value, so that it is not read as an option name in the next round, even when
    // it begins with dashes: "--label --fps" makes "--fps" the label.
    ++i;
    // Name and value are tested together, so a known name with a value out of range matches no
    // other branch and ends in the last else. The branches with an empty body have done their work
    // in the condition, which writes straight into the options.
    if (name == "--seconds" && ParseNumber(value, &number) && number > 0 && number <= 36000) {
      // Both lengths are set together so that the simulated drive lasts as long as its picture.
      o->video.seconds = o->drive.seconds = number;
    } else if (name == "--size" && std::sscanf(value, "%dx%d", &o->video.width, &o->video.height) == 2 &&
               o->video.width >= 16 && o->video.height >= 16) {
    } else if (name == "--rear-size" &&
               std::sscanf(value, "%dx%d", &o->video.rear_width, &o->video.rear_height) == 2 &&
               o->video.rear_width >= 16 && o->video.rear_height >= 16) {
    } else if (name == "--fps" && ParseNumber(value, &number) && number >= 1 && number <= 120) {
      // The cast drops a fraction: 29.97 becomes 29 frames per second.
      o->video.fps = static_cast<int>(number);
    } else if (name == "--label") {
      o->video.label = value;
    } else if (name == "--bframes" && ParseNumber(value, &number) && number >= 0 && number <= 16) {
      o->video.bframes = static_cast<int>(number);
    } else if (name == "--video") {
      o->video_source = value;
    } else if (name == "--profile" && tarvix::kit::ParseProfile(value, &o->drive.profile)) {
    } else if (name == "--route" && (o->drive.route = tarvix::kit::FindRoute(value)) != nullptr) {
    } else if (name == "--seed" && ParseNumber(value, &number) && number >= 0) {
      o->drive.seed = static_cast<unsigned>(number);
    } else if (name == "--rate" && ParseNumber(value, &number) && number > 0 && number <= 1000) {
      o->drive.samples_per_second = number;
    } else if (name == "--split" && ParseNumber(value, &number) && number >= 1 && number <= 184) {
      // A transport packet has 188 bytes, 4 of them its header, which leaves at most 184 for
      // payload.
      o->insert.max_payload_per_packet = static_cast<std::size_t>(number);
    } else if (name == "--damage" && std::strcmp(value, "telemetry") == 0) {
      o->insert.damage = Damage::kTelemetryPacket;
    } else if (name == "--damage" && std::strcmp(value, "sync") == 0) {
      o->insert.damage = Damage::kLostSync;
    } else if (name == "--truth") {
      *truth = value;
    } else {
      return "an option or its value is not understood";
    }
  }
  return nullptr;
}

// The demo card takes only the length and the picture size of its recordings.
const char* ParseCardOptions(const std::vector<std::string>& args, std::size_t first,
                             tarvix::kit::DemoCardOptions* card) {
  // ParseOptions fills a temporary RecordingOptions, so the card gets the same range checks as a
  // recording: a picture under 16 by 16 is refused here too.
  RecordingOptions recording;
  // The card's own default has to be carried in, because the length is copied back below even when
  // --seconds is absent, and a plain video has another default (4 s against 24 s in the usage
  // text). Width and height are not carried in: without --size the card takes the video's
  // defaults.
  recording.video.seconds = card->seconds;
  // Looks only at every second argument, which works because both allowed options take a value. A
  // last name without its value passes here and is refused by ParseOptions.
  for (std::size_t i = first; i < args.size(); i += 2)
    if (args[i] != "--seconds" && args[i] != "--size") return "demo-card takes only --seconds and --size";
  // ParseOptions needs a place for this path, but --truth has already been refused by the loop
  // above.
  std::string truth;
  if (const char* problem = ParseOptions(args, first, &recording, &truth)) return problem;
  card->seconds = recording.video.seconds;
  card->width = recording.video.width;
  card->height = recording.video.height;
  return nullptr;
}

// "K@S[:D]": an incident of the scenario.
bool ParseIncident(const std::string& text, tarvix::kit::ScenarioEvent* out) {
  // "gps-gap@40:15" splits at the @ into the kind "gps-gap" and the times "40:15", then at the
  // colon into a start of 40 s and a duration of 15 s.
  const std::size_t at = text.find('@');
  if (at == std::string::npos || !tarvix::kit::ParseScenarioEventKind(text.substr(0, at), &out->kind)) return false;
  const std::string times = text.substr(at + 1);
  const std::size_t colon = times.find(':');
  // Without a colon, substr(0, npos) takes the whole rest, so "brake@30" starts at 30 s. An empty
  // time, as in "brake@", fails in ParseNumber.
  if (!ParseNumber(times.substr(0, colon).c_str(), &out->at_seconds) || out->at_seconds < 0) return false;
  // When no duration is given, out->seconds keeps the value the caller's event came with.
  return colon == std::string::npos || (ParseNumber(times.substr(colon + 1).c_str(), &out->seconds) && out->seconds > 0);
}

// Appends to *gaps, so a second --gaps for the same drive continues the list, and gaps read before
// a bad one stay in it.
bool ParseGaps(const std::string& text, std::vector<double>* gaps) {
  std::size_t start = 0;
  // For "0,5" the pieces start at 0 and 2, and start = 4 then ends the loop. The <= matters: with
  // "5," it gives one more round with an empty piece, which ParseNumber refuses, and an empty text
  // fails in the same way.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    double gap = 0;
    // Only whole seconds pass, as the names of the recordings on the card have no finer time.
    if (!ParseNumber(text.substr(start, comma - start).c_str(), &gap) || gap < 0 || gap != static_cast<int>(gap))
      return false;
    gaps->push_back(gap);
    start = comma + 1;
  }
  return true;
}

// The order of the arguments counts: a drive option changes the drive added by the nearest --drive
// before it. "--drive 2 --parked --drive 3 --tilted" gives a parked drive of 2 recordings and a
// tilted one of 3.
const char* ParseDriveCardOptions(const std::vector<std::string>& args, std::size_t first,
                                  tarvix::kit::DriveCardOptions* card) {
  using tarvix::kit::CardDrive;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--frame-codes") {
      card->frame_codes = true;
      continue;
    }
    if (name == "--parked" || name == "--tilted") {
      if (card->drives.empty()) return "--parked and --tilted follow a --drive";
      (name == "--parked" ? card->drives.back().scenario.parked : card->drives.back().scenario.tilted_mounting) = true;
      continue;
    }
    if (i + 1 >= args.size()) return "an option is missing its value";
    const std::string value = args[++i];
    double number = 0;
    // Parsed once for all branches. A value such as a start time or an incident just leaves
    // numeric false, which matters only to the branches that ask for it.
    const bool numeric = ParseNumber(value.c_str(), &number);
    if (name == "--seconds" && numeric && number >= 1 && number <= 3600 && number == static_cast<int>(number)) {
      card->recording_seconds = number;
    } else if (name == "--size" && std::sscanf(value.c_str(), "%dx%d", &card->width, &card->height) == 2 &&
               card->width >= 16 && card->height >= 16) {
    } else if (name == "--fps" && numeric && number >= 1 && number <= 60) {
      card->fps = static_cast<int>(number);
    } else if (name == "--between" && numeric && number >= 0) {
      card->seconds_between_drives = number;
    } else if (name == "--start") {
      // RecordingStartOf is given a file name, hence the added extension. The length check admits
      // just the bare time: six pairs of digits and five underscores are 17 characters.
      const auto start = tarvix::RecordingStartOf(value + ".ts");
      if (value.size() != 17 || !start) return "--start takes YY_MM_DD_hh_mm_ss";
      card->start = *start;
    } else if (name == "--drive" && numeric && number >= 1 && number <= 1000) {
      CardDrive drive;
      drive.recordings = static_cast<int>(number);
      card->drives.push_back(drive);
    } else if (card->drives.empty()) {
      // Guards the branches below, which call drives.back() and would have undefined behaviour on
      // an empty list. An option for the whole card therefore belongs above this branch, one for a
      // drive below it.
      return "the drive options follow a --drive";
    } else if (name == "--gaps" && ParseGaps(value, &card->drives.back().gaps)) {
    } else if (name == "--incident") {
      // The kind and time are only placeholders, replaced by ParseIncident.
      tarvix::kit::ScenarioEvent event{tarvix::kit::ScenarioEventKind::kJolt, 0};
      if (!ParseIncident(value, &event)) return "--incident takes KIND@SECONDS[:DURATION]";
      card->drives.back().scenario.events.push_back(event);
    } else if (name == "--camera-event" && numeric && number >= 0 && number == static_cast<int>(number)) {
      card->drives.back().camera_events.push_back(number);
    } else {
      return "an option or its value is not understood";
    }
  }
  // Filled in after the loop, when --seconds is final: the jolt falls on the first join, at 60 s
  // by default and at 40 s with --seconds 40. The brake and the camera event stay at 30 s and 90
  // s.
  if (card->drives.empty()) {
    CardDrive drive;
    drive.scenario.events = {{tarvix::kit::ScenarioEventKind::kHardBrake, 30},
                             {tarvix::kit::ScenarioEventKind::kJolt, card->recording_seconds}};
    drive.camera_events = {90};
    card->drives.push_back(drive);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  // The program's name, a command and a target are the least that is needed; args[1] and args[2]
  // are read without a further check.
  if (args.size() < 3) return Usage(nullptr);
  const std::string& command = args[1];
  const std::string& target = args[2];
  std::string error;

  if (command == "demo-card") {
    tarvix::kit::DemoCardOptions card;
    // Options start at index 3, after the program's name, the command and the target. They are
    // parsed in full before anything is made, so a wrong one leaves the target folder untouched.
    if (const char* problem = ParseCardOptions(args, 3, &card)) return Usage(problem);
    if (!tarvix::kit::MakeDemoCard(target, card, &error)) {
      std::fprintf(stderr, "make-recording: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }

  if (command == "drive-card") {
    tarvix::kit::DriveCardOptions card;
    if (const char* problem = ParseDriveCardOptions(args, 3, &card)) return Usage(problem);
    if (!tarvix::kit::MakeDriveCard(target, card, &error)) {
      std::fprintf(stderr, "make-recording: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }

  RecordingOptions options;
  // Set before the options are parsed, so that --truth can replace it.
  std::string truth = tarvix::kit::DefaultTruthPath(target);
  if (const char* problem = ParseOptions(args, 3, &options, &truth)) return Usage(problem);
  bool ok = false;
  if (command == "recording") {
    ok = tarvix::kit::MakeRecording(options, target, truth, &error);
  } else if (command == "video") {
    // Only options.video is passed on: --seed or --truth is still parsed and checked for this
    // command, but has no effect on the result.
    ok = tarvix::kit::MakeVideo(options.video, target, &error);
  } else {
    // Reached only after the options were understood, so with both a wrong option and an unknown
    // command the option is reported.
    return Usage("unknown command");
  }
  if (!ok) {
    std::fprintf(stderr, "make-recording: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
