// tarvix-trips: prints the drives of a memory card with their figures and incidents, or only the incidents.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "drive/card_drives.h"
#include "drive/drive_track.h"
#include "incident/incident.h"
#include "incident/incident_thresholds.h"
#include "settings/user_settings.h"

namespace {

using tarvix::Drive;
using tarvix::Incident;

constexpr const char* kUsage = "usage: tarvix-trips CARD [--format csv|json] [--incidents]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tarvix-trips: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The telemetry reader names every file it opens on standard error: while this lives those lines go nowhere, so
// that a script sees only real messages there.
class QuietStandardError {
 public:
  // The real standard error is duplicated before descriptor 2 is pointed elsewhere. Flushing first
  // sends text already buffered to its proper place. If /dev/null cannot be opened, the messages
  // simply stay visible.
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  // Flushes before restoring, so that text buffered during the quiet time still goes to /dev/null
  // and does not appear afterwards.
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

struct DriveReport {
  // Not owned: it points into the drive list that main keeps, which must outlive the report and
  // must not grow or be reordered meanwhile.
  const Drive* drive;
  tarvix::DriveFigures figures;
  std::vector<Incident> incidents;
};

// Strips the card's folder from a path by comparing text: with root /card, /card/Rec/a.ts becomes
// Rec/a.ts, whether or not the root was typed with a slash at its end. A path that does not start
// with the root is returned whole.
std::string Relative(const std::string& path, const std::string& root) {
  if (path.compare(0, root.size(), root) != 0) return path;
  std::size_t at = root.size();
  while (at < path.size() && path[at] == '/') ++at;
  return path.substr(at);
}

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Seconds to a tenth, cut like the clock times (never rounded up to the next tenth).
std::string Tenths(std::int64_t ms) {
  // Integer division drops the remainder toward zero, which would move negative times later, so
  // these are rounded away from zero: 1990 ms gives 1.9 and -150 ms gives -0.2.
  const std::int64_t tenths = ms >= 0 ? ms / 100 : -((-ms + 99) / 100);
  return Number(static_cast<double>(tenths) / 10.0, 1);
}

std::string Optional(const std::optional<double>& value, int decimals, const char* none) {
  return value ? Number(*value, decimals) : none;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string Csv(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the field is doubled, as CSV readers expect: 5" cam becomes "5"" cam".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A number rounded to `decimals` places, or null.
nlohmann::ordered_json Rounded(const std::optional<double>& value, int decimals) {
  if (!value) return nullptr;
  const double scale = std::pow(10.0, decimals);
  // Stays a number in the JSON and not a text: 63.27 to one place is 632.7, rounded to 633, then
  // 63.3.
  return std::round(*value * scale) / scale;
}

nlohmann::ordered_json SecondsToTenths(std::int64_t ms) {
  // The same cut as in Tenths, but as a JSON number; the two must change together or CSV and JSON
  // would show different times for one incident.
  return static_cast<double>(ms >= 0 ? ms / 100 : -((-ms + 99) / 100)) / 10.0;
}

// Writes the finished reports to standard output as CSV or JSON. It measures nothing itself, so
// both forms draw on the same figures, and paths are shown relative to the card.
class Printer {
 public:
  Printer(bool json, std::string root) : json_(json), root_(std::move(root)) {}

  void Drives(const std::vector<DriveReport>& reports) const {
    if (json_) {
      nlohmann::ordered_json drives = nlohmann::ordered_json::array();
      // Drives are numbered from 1 in list order. main numbers the incident list the same way, so
      // a number means the same drive in both outputs.
      for (std::size_t d = 0; d < reports.size(); ++d) drives.push_back(JsonDrive(reports[d], d + 1));
      // File names may hold bytes that are not valid UTF-8, on which dump would throw by default;
      // the replace handler puts a substitute character there instead.
      std::printf("%s\n", drives.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
      return;
    }
    std::printf("drive,start,end,recordings,duration_s,distance_km,top_kmh,average_kmh,incidents\n");
    for (std::size_t d = 0; d < reports.size(); ++d) {
      const DriveReport& r = reports[d];
      std::string recordings, incidents;
      // All recordings of a drive share one CSV field, joined by semicolons so that the joining
      // itself needs no quotes.
      for (const auto& part : r.drive->parts) recordings += (recordings.empty() ? "" : ";") + Relative(part.path, root_);
      for (const Incident& i : r.incidents)
        incidents += (incidents.empty() ? "" : ";") + std::string(tarvix::IncidentKindText(i.kind)) + " " +
                     tarvix::IncidentClockText(i);
      // The order of the values must match the header line above. A speed that is not known leaves
      // its field empty. The duration is rounded, unlike the incident times: 1990 ms prints as 2.0
      // here.
      std::printf("%zu,%s,%s,%s,%s,%s,%s,%s,%s\n", d + 1, tarvix::ClockText(r.drive->start).c_str(),
                  tarvix::ClockText(r.drive->End()).c_str(), Csv(recordings).c_str(),
                  Number(r.figures.duration_ms / 1000.0, 1).c_str(), Number(r.figures.distance_km, 3).c_str(),
                  Optional(r.figures.top_kmh, 1, "").c_str(), Optional(r.figures.average_kmh, 1, "").c_str(),
                  Csv(incidents).c_str());
    }
  }

  // Each incident with its drive's number, 0 for none.
  void Incidents(const std::vector<std::pair<std::size_t, Incident>>& incidents) const {
    if (json_) {
      nlohmann::ordered_json all = nlohmann::ordered_json::array();
      for (const auto& [drive, incident] : incidents) all.push_back(JsonIncident(incident, drive));
      std::printf("%s\n", all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
      return;
    }
    std::printf("drive,kind,time,drive_s,recording,recording_s,severity_g,latitude,longitude\n");
    for (const auto& [drive, i] : incidents) {
      // Drive number 0 leaves the field empty, as do a missing drive time, severity or position;
      // the commas remain, so the columns stay in line. The temporary strings live until printf
      // returns.
      std::printf("%s,%s,%s,%s,%s,%s,%s,%s,%s\n", drive ? std::to_string(drive).c_str() : "",
                  tarvix::IncidentKindText(i.kind), tarvix::IncidentClockText(i).c_str(),
                  i.drive_ms ? Tenths(*i.drive_ms).c_str() : "", Csv(Relative(i.recording, root_)).c_str(),
                  Tenths(i.recording_ms).c_str(), Optional(i.severity_g, 2, "").c_str(),
                  i.position ? Number(i.position->latitude, 6).c_str() : "",
                  i.position ? Number(i.position->longitude, 6).c_str() : "");
    }
  }

 private:
  nlohmann::ordered_json JsonDrive(const DriveReport& r, std::size_t number) const {
    nlohmann::ordered_json recordings = nlohmann::ordered_json::array();
    for (const auto& part : r.drive->parts) recordings.push_back(Relative(part.path, root_));
    nlohmann::ordered_json incidents = nlohmann::ordered_json::array();
    // Each nested incident repeats its drive's number, so it has the same form here as in the list
    // of incidents alone.
    for (const Incident& i : r.incidents) incidents.push_back(JsonIncident(i, number));
    // ordered_json keeps keys in the order they are added, so this is also their order in the
    // output.
    return {{"drive", number},
            {"start", tarvix::ClockText(r.drive->start)},
            {"end", tarvix::ClockText(r.drive->End())},
            {"recordings", recordings},
            {"duration_s", Rounded(r.figures.duration_ms / 1000.0, 1)},
            {"distance_km", Rounded(r.figures.distance_km, 3)},
            {"top_kmh", Rounded(r.figures.top_kmh, 1)},
            {"average_kmh", Rounded(r.figures.average_kmh, 1)},
            {"incidents", incidents}};
  }

  nlohmann::ordered_json JsonIncident(const Incident& i, std::size_t drive) const {
    // Both sides of the conditional need one type, hence the explicit JSON null. Keys are kept
    // with a null value, so a reader finds the same ones on each incident.
    return {{"drive", drive ? nlohmann::ordered_json(drive) : nlohmann::ordered_json(nullptr)},
            {"kind", tarvix::IncidentKindText(i.kind)},
            {"time", tarvix::IncidentClockText(i)},
            {"drive_s", i.drive_ms ? SecondsToTenths(*i.drive_ms) : nlohmann::ordered_json(nullptr)},
            {"recording", Relative(i.recording, root_)},
            {"recording_s", SecondsToTenths(i.recording_ms)},
            {"severity_g", Rounded(i.severity_g, 2)},
            {"latitude", i.position ? Rounded(i.position->latitude, 6) : nlohmann::ordered_json(nullptr)},
            {"longitude", i.position ? Rounded(i.position->longitude, 6) : nlohmann::ordered_json(nullptr)}};
  }

  bool json_;
  // The card's path as typed on the command line, which Relative strips from the recordings'
  // paths.
  std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string card;
  std::string format = "csv";
  bool incidents_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--format" && i + 1 < argc) {
      format = argv[++i];
    } else if (arg.rfind("--format=", 0) == 0) {
      format = arg.substr(9);
    } else if (arg == "--incidents") {
      incidents_only = true;
    } else if (arg == "-h" || arg == "--help") {
      std::printf("Prints the drives of a dashcam's memory card, with their incidents.\n%s", kUsage);
      return 0;
    } else if (card.empty() && !(arg.size() > 1 && arg[0] == '-')) {
      card = arg;
    } else {
      return Usage("unexpected argument: " + arg);
    }
  }
  if (card.empty()) return Usage("no card given");
  if (format != "csv" && format != "json") return Usage("the format is csv or json");
  if (!IsFolder(card)) {
    std::fprintf(stderr, "tarvix-trips: cannot read %s: missing or not a folder\n", card.c_str());
    return 1;
  }
  // One of the two folders is enough; a card is refused only when both are missing.
  if (!IsFolder(tarvix::JoinPathParts(card, tarvix::kRecFolder)) &&
      !IsFolder(tarvix::JoinPathParts(card, tarvix::kEventFolder))) {
    std::fprintf(stderr, "tarvix-trips: cannot read %s: no Rec or Event folder, so not a camera's card\n", card.c_str());
    return 1;
  }

  tarvix::UserSettings settings;
  settings.Load();  // without readable settings the default thresholds hold
  const tarvix::IncidentThresholds thresholds = tarvix::ReadIncidentThresholds(settings);
  // Must stay alive and unchanged in size until printing is done, because the reports point at its
  // drives.
  tarvix::DriveGrouping grouping = tarvix::ReadCardDrives(card);
  std::vector<DriveReport> reports;
  {
    // Its scope ends with the loop, so standard error works again for whatever follows.
    const QuietStandardError quiet;
    // Taken by reference, since the address of a loop copy would be left dangling in the report.
    for (Drive& drive : grouping.drives) {
      // Read once per drive and used for both figures and incidents, then dropped before the next
      // drive, so the tracks of a whole card are not held in memory together.
      const std::vector<tarvix::DriveSample> track = tarvix::ReadDriveTrack(drive);
      reports.push_back({&drive, tarvix::MeasureDrive(drive, track), tarvix::DetectIncidents(drive, track, thresholds)});
    }
  }

  Printer printer(format == "json", card);
  if (!incidents_only) {
    printer.Drives(reports);
  } else {
    // Gathers the incidents of the drives under their numbers, then the events that belong to no
    // drive under 0.
    std::vector<std::pair<std::size_t, Incident>> all;
    for (std::size_t d = 0; d < reports.size(); ++d)
      for (const Incident& i : reports[d].incidents) all.emplace_back(d + 1, i);
    for (const tarvix::CardRecording& event : grouping.loose_events)
      all.emplace_back(0, tarvix::CameraEventIncident(event));
    // Loose events were added last, so the list has to be put in order of time. The key is the
    // recording's start in milliseconds plus the offset in it: a start at second 100 and an offset
    // of 2500 ms give 102500. The stable sort keeps entries of equal time in the order they were
    // added, drives before loose events.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return tarvix::ClockSeconds(a.second.recording_start) * 1000 + a.second.recording_ms <
             tarvix::ClockSeconds(b.second.recording_start) * 1000 + b.second.recording_ms;
    });
    printer.Incidents(all);
  }
  // Lines may still sit in the buffer here, so success is reported only once the flush has worked
  // and no earlier write has failed.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
