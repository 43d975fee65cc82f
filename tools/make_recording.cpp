// make-recording: writes test recordings of a two-channel dashcam with telemetry, and demo cards.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recording_kit/recording_maker.h"

namespace {

using tarvix::kit::Damage;
using tarvix::kit::RecordingOptions;

// The defaults quoted here are plain text, not taken from the option structs, so a changed default
// has to be changed here as well.
constexpr const char* kUsage =
    "usage:\n"
    "  make-recording recording OUT.ts [options]   a recording with telemetry and its ground truth\n"
    "  make-recording video OUT.ts [video options] the two video channels and audio only\n"
    "  make-recording demo-card DIR [card options] a whole demo memory card\n"
    "card options:\n"
    "  --seconds S          length of each recording (default 24)\n"
    "  --size WxH           picture size (default 640x360)\n"
    "video options:\n"
    "  --seconds S          length (default 4)\n"
    "  --size WxH           picture size (default 640x360)\n"
    "  --rear-size WxH      the rear channel's picture size (default: the same as --size)\n"
    "  --fps N              frames per second (default 25)\n"
    "  --label TEXT         text shown before the frame counter\n"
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
    "  --truth FILE         ground truth file (default: OUT with the extension .truth)\n";

// Gives back the exit code for a wrong command line, so that main can return the call directly. A
// null problem prints the usage alone.
int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "make-recording: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 2;
}

// The whole text has to be a number: "12x" fails because the end pointer stops at the x, and an
// empty text because it never moves. *out is overwritten even on failure.
bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

// Reads the options from args[first...]; returns a problem text, or null when all were understood.
const char* ParseOptions(const std::vector<std::string>& args, std::size_t first, RecordingOptions* o,
                         std::string* truth) {
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& name = args[i];
    const bool has_value = i + 1 < args.size();
    // The empty string only keeps the pointer valid for a last argument. The options that use a
    // value come after the has_value check.
    const char* value = has_value ? args[i + 1].c_str() : "";
    double number = 0;
    // The two switches without a value are handled before that check, so either may stand last on
    // the command line.
    if (name == "--odd-lengths") {
      o->insert.odd_lengths = true;
      continue;
    }
    if (name == "--no-telemetry") {
      o->with_telemetry = false;
      continue;
    }
    if (!has_value) return "an option is missing its value";
    // Steps over the value, whatever it looks like: "--label --fps" sets the label to "--fps". In
    // the chain below, a known name with a refused value fails its condition and falls through to
    // the last else, like an unknown name. The size options may by then have stored numbers in *o,
    // so a caller must not use *o after a problem.
    ++i;
    if (name == "--seconds" && ParseNumber(value, &number) && number > 0 && number <= 36000) {
      // Picture and telemetry share one length, so both are set together.
      o->video.seconds = o->drive.seconds = number;
    } else if (name == "--size" && std::sscanf(value, "%dx%d", &o->video.width, &o->video.height) == 2 &&
               o->video.width >= 16 && o->video.height >= 16) {
    } else if (name == "--rear-size" &&
               std::sscanf(value, "%dx%d", &o->video.rear_width, &o->video.rear_height) == 2 &&
               o->video.rear_width >= 16 && o->video.rear_height >= 16) {
    } else if (name == "--fps" && ParseNumber(value, &number) && number >= 1 && number <= 120) {
      // The fraction is dropped: 29.97 becomes 29.
      o->video.fps = static_cast<int>(number);
    } else if (name == "--label") {
      o->video.label = value;
    } else if (name == "--video") {
      o->video_source = value;
    } else if (name == "--profile" && tarvix::kit::ParseProfile(value, &o->drive.profile)) {
    } else if (name == "--route" && (o->drive.route = tarvix::kit::FindRoute(value)) != nullptr) {
    } else if (name == "--seed" && ParseNumber(value, &number) && number >= 0) {
      o->drive.seed = static_cast<unsigned>(number);
    } else if (name == "--rate" && ParseNumber(value, &number) && number > 0 && number <= 1000) {
      o->drive.samples_per_second = number;
    } else if (name == "--split" && ParseNumber(value, &number) && number >= 1 && number <= 184) {
      // 184 is what a 188-byte transport packet has left after its 4-byte header.
      o->insert.max_payload_per_packet = static_cast<std::size_t>(number);
    } else if (name == "--damage" && std::strcmp(value, "telemetry") == 0) {
      // There is one damage field, so of several --damage options the last one wins.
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
  // The shared parser works on a scratch RecordingOptions. Its length starts from the card's own,
  // so that the card's default survives when --seconds is not given; without --size the card gets
  // the picture size that RecordingOptions starts with.
  RecordingOptions recording;
  recording.video.seconds = card->seconds;
  // Steps by two because both allowed options take one value. A name left without its value passes
  // here and is reported by ParseOptions.
  for (std::size_t i = first; i < args.size(); i += 2)
    if (args[i] != "--seconds" && args[i] != "--size") return "demo-card takes only --seconds and --size";
  // Filled only to satisfy ParseOptions; --truth was already refused above.
  std::string truth;
  if (const char* problem = ParseOptions(args, first, &recording, &truth)) return problem;
  card->seconds = recording.video.seconds;
  card->width = recording.video.width;
  card->height = recording.video.height;
  return nullptr;
}

}  // namespace

// Exit codes: 0 when the output was made, 1 when making it failed, 2 when the command line was
// wrong.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  // Must come before the references to args[1] and args[2] below, which need both elements to
  // exist.
  if (args.size() < 3) return Usage(nullptr);
  const std::string& command = args[1];
  const std::string& target = args[2];
  std::string error;

  // Handled first because its target is a folder and its options are a narrower set.
  if (command == "demo-card") {
    tarvix::kit::DemoCardOptions card;
    if (const char* problem = ParseCardOptions(args, 3, &card)) return Usage(problem);
    if (!tarvix::kit::MakeDemoCard(target, card, &error)) {
      std::fprintf(stderr, "make-recording: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }

  RecordingOptions options;
  // Set before parsing, so that --truth replaces the default path.
  std::string truth = tarvix::kit::DefaultTruthPath(target);
  // Options are parsed before the command name is checked, so a bad option is reported even when
  // the command is unknown too.
  if (const char* problem = ParseOptions(args, 3, &options, &truth)) return Usage(problem);
  bool ok = false;
  if (command == "recording") {
    ok = tarvix::kit::MakeRecording(options, target, truth, &error);
  } else if (command == "video") {
    // Only the video part is passed on, so telemetry options given with this command are accepted
    // but have no effect.
    ok = tarvix::kit::MakeVideo(options.video, target, &error);
  } else {
    return Usage("unknown command");
  }
  if (!ok) {
    std::fprintf(stderr, "make-recording: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
