/*
 * Builds test recordings and a demo card full of them. MakeRecording takes a video stream from
 * ffmpeg or from an existing file, loads it whole, weaves in simulated telemetry when asked, and
 * writes the result followed by the record of what went in. MakeDemoCard runs it once per table
 * row, then gives the file the row's start time and, after the last row, adds the settings file. A
 * recording that cannot be made ends the work with false and a message, and files written before
 * it stay on disk.
 */
#include "recording_kit/recording_maker.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ts_demuxer.h"
#include "recording_kit/ground_truth.h"

namespace fs = std::filesystem;

namespace tarvix::kit {
namespace {

// An empty file counts as read and gives an empty buffer. When the file cannot be opened, `out`
// keeps its old content.
bool ReadFile(const std::string& path, Bytes* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Length of an existing stream, so the samples spread over all of it.
double SecondsOf(const std::string& path, int fps) {
  TsDemuxer demuxer;
  if (!demuxer.Open(path)) return 0;
  // One frame period is added to the demuxer's duration: 3960 ms at 25 frames a second gives 3.96
  // + 0.04 = 4.0 seconds.
  return demuxer.DurationMs() / 1000.0 + 1.0 / fps;
}

struct DemoRecording {
  const char* path;  // relative to the card root
  DriveProfile profile;
  const char* route;
  unsigned seed;
  int year, month, day, hour, minute, second;  // start time, as in the name
};

// The numbers repeat the start time spelled in the file name, so change both together:
// Rec_15_05_21_13_08_51 goes with 2015, 5, 21, 13, 8, 51. The first two rows start 60 seconds
// apart, and the event falls 21 seconds after the first.
const DemoRecording kDemoRecordings[] = {
    {"Rec/20150521_001/Rec_15_05_21_13_08_51.ts", DriveProfile::kDrive, "seoul", 1, 2015, 5, 21, 13, 8, 51},
    {"Rec/20150521_001/Rec_15_05_21_13_09_51.ts", DriveProfile::kDrive, "seoul", 2, 2015, 5, 21, 13, 9, 51},
    {"Rec/20150522_001/Rec_15_05_22_08_30_00.ts", DriveProfile::kDrive, "buenos-aires", 3, 2015, 5, 22, 8, 30, 0},
    {"Event/Event_15_05_21_13_09_12.ts", DriveProfile::kEvent, "seoul", 4, 2015, 5, 21, 13, 9, 12},
    {"Parking/Parking_15_05_21_22_15_40.ts", DriveProfile::kParking, "seoul", 5, 2015, 5, 21, 22, 15, 40},
};

// The camera's own settings file, as it writes it (CR LF line ends).
constexpr const char* kSetupOld =
    "#MARLOX setting Information\r\n"
    "#Voice Record 0 : Off, 1 : Low, 2 : Mid, 3 : High\r\n"
    "#Voice Guide 0 : Off, 1 : Low, 2 : Mid, 3 : High\r\n"
    "#Shock Sensitivity 2 : High, 1 : Middle, 0 : Low\r\n"
    "#Parking Watch 0 : All Recording, 1 : Motion Detect\r\n"
    "#Voltage Cut 0 : 11.8v, 1 : 12.0v, 2 : 12.2v, 3 : 23.7v, 4 : 24.0v, 5 : 24.2v\r\n"
    "\r\n"
    "[Setting]\r\n"
    "VoiceRecord = 3\r\n"
    "VoiceGuide = 1\r\n"
    "ShockSensitivity = 2\r\n"
    "ParkingWatch = 0\r\n"
    "VoltageCut = 4\r\n"
    "\r\n"
    "[GMT]\r\n"
    "+,9,0\r\n";

void SetLastWriteTime(const std::string& path, const DemoRecording& r) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so May 2015 is stored as 115 and 4.
  local.tm_year = r.year - 1900;
  local.tm_mon = r.month - 1;
  local.tm_mday = r.day;
  local.tm_hour = r.hour;
  local.tm_min = r.minute;
  local.tm_sec = r.second;
  // A negative value leaves it to mktime to work out whether daylight saving time applied on that
  // date.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  // Access and modification time get the same value. It comes from the machine's own time zone, so
  // a local listing shows the hour in the file name.
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

const char* ProfileLabel(DriveProfile profile) {
  switch (profile) {
    case DriveProfile::kEvent: return "EVENT";
    case DriveProfile::kParking: return "PARKING";
    default: return "REC";
  }
}

}  // namespace

std::string DefaultTruthPath(const std::string& recording_path) {
  fs::path path(recording_path);
  // Only the last extension is replaced, and a name without one gets ".truth" appended.
  return path.replace_extension(".truth").string();
}

bool MakeRecording(const RecordingOptions& options, const std::string& path, const std::string& truth_path,
                   std::string* error) {
  std::string source_path = options.video_source;
  // The scratch file lies beside the recording, so its name is as distinct as the recording's own.
  const std::string scratch = path + ".video.tmp";
  if (source_path.empty()) {
    if (!MakeVideo(options.video, scratch, error)) return false;
    source_path = scratch;
  }
  Bytes source;
  const bool have_source = ReadFile(source_path, &source);
  DriveOptions drive = options.drive;
  // An existing video dictates the length of the drive. For a generated one,
  // `options.drive.seconds` stands as given, so the caller has to keep it equal to
  // `options.video.seconds`, as MakeDemoCard does.
  if (!options.video_source.empty()) drive.seconds = SecondsOf(source_path, options.video.fps);
  // Removed before the read result is checked, so the scratch file goes on both paths. A stream
  // supplied by the caller is kept.
  if (source_path == scratch) fs::remove(scratch);
  if (!have_source) {
    *error = "cannot read " + source_path;
    return false;
  }

  GroundTruth truth;
  truth.seconds = drive.seconds;
  Bytes output;
  if (options.with_telemetry) {
    InsertOptions insert = options.insert;
    // The simulator's rate replaces the one in the insert options. With two different rates the
    // samples would drift against the video.
    insert.samples_per_second = drive.samples_per_second;
    InsertResult result = InsertTelemetry(source, SimulateDrive(drive), insert);
    if (!result.ok) {
      *error = result.error;
      return false;
    }
    output = std::move(result.stream);
    truth.telemetry_pid = insert.telemetry_pid;
    truth.samples = std::move(result.expected);
    truth.written_packets = result.written_packets;
    truth.odd_packets = result.odd_packets;
    truth.lost_samples = result.lost_samples;
  } else {
    // Without telemetry the source bytes pass through unchanged, and the truth holds only the
    // length, with PID 0 and no samples.
    output = std::move(source);
  }
  if (!WriteFile(path, output)) {
    *error = "cannot write " + path;
    return false;
  }
  // The recording is already on disk here, so a failure leaves it behind without its truth file.
  if (!truth_path.empty() && !WriteGroundTruth(truth_path, truth)) {
    *error = "cannot write " + truth_path;
    return false;
  }
  return true;
}

bool MakeDemoCard(const std::string& folder, const DemoCardOptions& card, std::string* error) {
  const fs::path root(folder);
  // The overloads that take an error code keep create_directories from throwing.
  std::error_code ec;
  for (const char* sub : {"Rec", "Event", "Parking", "setting", "Camera/normal"}) fs::create_directories(root / sub, ec);
  for (const DemoRecording& r : kDemoRecordings) {
    const fs::path path = root / r.path;
    fs::create_directories(path.parent_path(), ec);
    RecordingOptions options;
    options.video.label = ProfileLabel(r.profile);
    options.video.seconds = card.seconds;
    options.video.width = card.width;
    options.video.height = card.height;
    options.drive.profile = r.profile;
    options.drive.route = FindRoute(r.route);
    options.drive.seed = r.seed;
    options.drive.seconds = options.video.seconds;
    // The empty truth path keeps truth files off the card.
    if (!MakeRecording(options, path.string(), "", error)) return false;
    // This has to follow the writing, which would set the file's time to now.
    SetLastWriteTime(path.string(), r);
  }
  // Binary mode keeps the CR LF line ends in the text exactly as they are.
  std::ofstream setup(root / "setting" / "setup.old", std::ios::binary | std::ios::trunc);
  setup << kSetupOld;
  if (!setup) {
    *error = "cannot write the settings file";
    return false;
  }
  return true;
}

}  // namespace tarvix::kit
