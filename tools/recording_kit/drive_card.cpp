/*
 * Writes a memory card of simulated drives together with a text file of the truth about them, and
 * reads that file back. Each drive is simulated once over its whole length; its recordings and
 * camera events are then cut from the same samples, joined with a video and saved under names made
 * from their start times. The truth file has one comma-separated line per drive, recording, event
 * and incident. Writer and reader share its field order and field counts, so both must change
 * together, and a drive's line has to come before its recordings.
 */
#include "recording_kit/drive_card.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "recording_kit/ground_truth.h"
#include "recording_kit/telemetry_inserter.h"
#include "recording_kit/video_source.h"

namespace fs = std::filesystem;

namespace tarvix::kit {
namespace {

// Used by both the writer and the reader, so that they agree on the file.
constexpr const char* kTruthName = "drive-card.truth";

// "YY_MM_DD_hh_mm_ss" of a clock, the time part of the camera's names.
std::string NameTime(const RecordingClock& c) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d_%02d_%02d_%02d_%02d_%02d", c.year % 100, c.month, c.day, c.hour, c.minute,
                c.second);
  return text;
}

// Made from the recording's own clock, for example "20150521_001", so a drive that runs past
// midnight has its recordings in two folders.
std::string DateFolder(const RecordingClock& c) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d_001", c.year, c.month, c.day);
  return text;
}

// Rounding both ends to sample numbers lets recordings that follow without a gap share no sample
// and lose none: at 10 per second, 0 to 60 s is samples 0 to 599 and the next starts at 600. A
// slice that reaches past the drive's end is shortened, and one that starts there is empty.
std::vector<TelemetryPacket> Slice(const std::vector<TelemetryPacket>& samples, double from_s, double seconds,
                                   double rate) {
  const auto first = static_cast<std::size_t>(std::llround(from_s * rate));
  const auto end = std::min(samples.size(), first + static_cast<std::size_t>(std::llround(seconds * rate)));
  if (first >= end) return {};
  return {samples.begin() + static_cast<std::ptrdiff_t>(first), samples.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool WriteRecording(const Bytes& video, const std::vector<TelemetryPacket>& samples, double rate,
                    const fs::path& path, std::string* error) {
  InsertOptions insert;
  insert.samples_per_second = rate;
  // Done before any folder or file is created, so a failed insertion leaves nothing behind for
  // this recording.
  const InsertResult result = InsertTelemetry(video, samples, insert);
  if (!result.ok) {
    *error = result.error;
    return false;
  }
  std::error_code ec;
  // An error here is not reported on its own: without the folder the stream below fails to open,
  // and the check after the write catches that.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(result.stream.data()), static_cast<std::streamsize>(result.stream.size()));
  if (!out) *error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

}  // namespace

bool MakeDriveCard(const std::string& folder, const DriveCardOptions& o, std::string* error) {
  const fs::path root(folder);
  std::error_code ec;
  for (const char* sub : {"Rec", "Event", "Parking", "Camera/normal"}) fs::create_directories(root / sub, ec);
  const fs::path scratch = root / "video.tmp";
  VideoOptions video_options;
  video_options.seconds = o.recording_seconds;
  video_options.width = o.width;
  video_options.height = o.height;
  video_options.fps = o.fps;
  video_options.label = "DRIVE";
  video_options.frame_code = o.frame_codes;
  // The video of a recording starting `start_s` into its drive: one shared video unless the frames are numbered.
  Bytes shared;
  // Without frame numbers the video is made once and copied for every later recording and event.
  // With them each start needs its own, as the count goes on through the drive: a recording from
  // 60 s at 5 frames per second begins with frame 300.
  const auto video_from = [&](double start_s, Bytes* video) {
    if (!o.frame_codes && !shared.empty()) {
      *video = shared;
      return true;
    }
    video_options.first_frame = static_cast<int>(std::lround(start_s * o.fps));
    if (!MakeVideo(video_options, scratch.string(), error)) return false;
    std::ifstream in(scratch, std::ios::binary);
    *video = Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed first, because some systems refuse to remove a file that is still open.
    in.close();
    fs::remove(scratch, ec);
    if (!o.frame_codes) shared = *video;
    return true;
  };
  Bytes video;

  std::ofstream truth(root / kTruthName, std::ios::binary | std::ios::trunc);
  std::int64_t drive_start_s = 0;  // from the card's start
  for (std::size_t d = 0; d < o.drives.size(); ++d) {
    const CardDrive& drive = o.drives[d];
    std::vector<double> starts;
    double at = 0;
    for (int k = 0; k < drive.recordings; ++k) {
      // gaps[k - 1] lies before recording k, and a missing entry counts as 0. With recordings of
      // 60 s and gaps of 0 and 5 the starts are 0, 60 and 125.
      if (k > 0) at += o.recording_seconds + (static_cast<std::size_t>(k - 1) < drive.gaps.size() ? drive.gaps[k - 1] : 0);
      starts.push_back(at);
    }
    ScenarioOptions scenario = drive.scenario;
    // Covers the gaps too, 185 s in that example: the car drives on while nothing is recorded.
    scenario.seconds = at + o.recording_seconds;
    // Gives drives with equal options different seeds.
    scenario.seed = scenario.seed + static_cast<unsigned>(d);
    const Scenario simulated = SimulateScenario(scenario);
    const double rate = scenario.samples_per_second;
    const RecordingClock drive_start = ClockAfter(o.start, drive_start_s * 1000);

    // Gathered from the samples in the recordings only, so a top speed reached within a gap does
    // not count. The distance written below is the whole simulation's.
    double top = 0, speed_sum = 0;
    std::size_t fixes = 0;
    std::vector<std::string> paths;
    for (double start : starts) {
      const RecordingClock clock = ClockAfter(drive_start, static_cast<std::int64_t>(start * 1000));
      const std::string relative = "Rec/" + DateFolder(clock) + "/Rec_" + NameTime(clock) + ".ts";
      const std::vector<TelemetryPacket> samples = Slice(simulated.samples, start, o.recording_seconds, rate);
      for (const TelemetryPacket& p : samples) {
        if (p.gps.latitude_hemisphere == 0) continue;  // no fix
        // One knot is 1.852 km/h.
        top = std::max(top, p.gps.speed_knots * 1.852);
        speed_sum += p.gps.speed_knots * 1.852;
        ++fixes;
      }
      if (!video_from(start, &video) || !WriteRecording(video, samples, rate, root / relative, error)) return false;
      paths.push_back(relative);
    }
    const RecordingClock end = ClockAfter(drive_start, static_cast<std::int64_t>(scenario.seconds * 1000));
    char line[256];
    // 17 significant digits let a double be read back exactly. A drive without a single fix gets
    // an average of 0 instead of a division by zero.
    std::snprintf(line, sizeof line, "drive,%zu,%s,%s,%d,%.17g,%.17g,%.17g\n", d, ClockText(drive_start).c_str(),
                  ClockText(end).c_str(), drive.recordings, simulated.distance_metres / 1000.0, top,
                  fixes > 0 ? speed_sum / static_cast<double>(fixes) : 0.0);
    truth << line;
    for (const std::string& path : paths) truth << "recording," << d << "," << path << "\n";
    // Camera events repeat samples that the recordings may also hold, and leave the top and
    // average speed unchanged.
    for (double event_s : drive.camera_events) {
      const RecordingClock clock = ClockAfter(drive_start, static_cast<std::int64_t>(event_s * 1000));
      const std::string relative = "Event/Event_" + NameTime(clock) + ".ts";
      if (!video_from(event_s, &video) ||
          !WriteRecording(video, Slice(simulated.samples, event_s, o.recording_seconds, rate), rate, root / relative,
                          error))
        return false;
      // An event after the drive's last recording ended began during no drive.
      truth << "event," << (event_s <= scenario.seconds ? static_cast<int>(d) : -1) << "," << relative << ","
            << event_s << "\n";
    }
    for (const ScenarioIncident& incident : simulated.incidents) {
      std::snprintf(line, sizeof line, "incident,%zu,%s,%.17g,%.17g\n", d, incident.kind.c_str(), incident.at_seconds,
                    incident.severity_g);
      truth << line;
    }
    // Rounded up to keep whole seconds: a drive of 185 s and a pause of 600 s put the next start
    // 785 s later.
    drive_start_s += static_cast<std::int64_t>(std::ceil(scenario.seconds + o.seconds_between_drives));
  }
  // A failed stream stays failed, so this one check also covers the opening and the lines written
  // before.
  if (!truth) *error = "cannot write the truth file";
  return static_cast<bool>(truth);
}

bool ReadDriveCardTruth(const std::string& card_folder, DriveCardTruth* truth) {
  std::ifstream in(fs::path(card_folder) / kTruthName, std::ios::binary);
  if (!in) return false;
  // Filled first and moved to *truth only at the end, so a false result leaves the caller's data
  // as it was.
  DriveCardTruth result;
  std::string line;
  try {
    while (std::getline(in, line)) {
      const auto f = SplitTruthFields(line);
      // The field count is checked with the tag, so the indexes used in each branch exist. The
      // drive number in f[1] is not read here: drives are numbered by their order in the file.
      if (f.size() == 8 && f[0] == "drive") {
        result.drives.push_back({f[2], f[3], std::stoi(f[4]), std::stod(f[5]), std::stod(f[6]), std::stod(f[7]), {}});
      } else if (f.size() == 3 && f[0] == "recording" && !result.drives.empty()) {
        result.drives.back().paths.push_back(f[2]);
      } else if (f.size() == 4 && f[0] == "event") {
        // f[1] is the drive's number, or -1 for an event that began during no drive.
        result.events.push_back({std::stoi(f[1]), f[2], std::stod(f[3])});
      } else if (f.size() == 5 && f[0] == "incident") {
        result.incidents.push_back({std::stoi(f[1]), f[2], std::stod(f[3]), std::stod(f[4])});
      } else {
        // One line of another form, even an empty one, rejects the whole file.
        return false;
      }
    }
  } catch (const std::exception&) {
    // std::stoi and std::stod throw on text that is no number or is out of range.
    return false;
  }
  *truth = std::move(result);
  return true;
}

}  // namespace tarvix::kit
