#include "playback/snapshot_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "evidence/moment_time.h"
#include "library/recording_time.h"
#include "telemetry/nmea.h"
#include "platform/error_reason.h"
#include "platform/temporary_file.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

namespace {

constexpr std::size_t kDroppedNameCharacters = 4;
constexpr int kSnapshotAttempts = 3;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Anything at the path counts, also a file we may not read or a dangling link the snapshot would write through.
bool IsTaken(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// The file the media library writes a picture into before it is checked: only this user's, in the session's
// runtime folder (memory) where there is one, named as the program's temporary files are, so that one a killed run
// left is removed by the next; removed when it goes.
class StagedPicture {
 public:
  StagedPicture() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    for (const char* base : {runtime, temp, "/tmp"}) {
      if (base == nullptr || base[0] != '/') continue;
      const int fd = CreateTemporaryFile(std::string(base) + "/", ".png", path_, 0600);
      if (fd >= 0) {
        close(fd);
        return;
      }
      error_ = errno;
      path_.clear();
    }
  }
  ~StagedPicture() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  StagedPicture(const StagedPicture&) = delete;
  StagedPicture& operator=(const StagedPicture&) = delete;

  bool Made() const { return !path_.empty(); }
  int Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int error_ = 0;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The staged picture, with its notes, under its real name; why not, or empty.
std::string SaveStagedPicture(const std::string& staged, const std::string& name, const PngTexts& notes) {
  const std::string picture = ReadBytes(staged);
  if (!IsWholePng(picture)) return "the player gave no whole picture";
  // Notes that cannot be stored are no reason to lose the picture.
  const std::string bytes = WithPngTexts(picture, notes).value_or(picture);
  const int error = WriteNewFile(name, bytes);
  return error == 0 ? std::string() : ErrorReason(error);
}

// A picture's width and height from its header; zeros for anything else.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  const auto number = [&](std::size_t at) {
    return static_cast<int>((static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
                            (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]));
  };
  return {number(16), number(20)};
}

// A snapshot into `staged` of the picture the player shows, of this size when it is known: a picture taken while
// the player's crop was changing may be of the part shown before.
bool TakePicture(Player& player, const std::string& staged, int width, int height) {
  for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt) {
    if (!player.TakeSnapshot(staged)) continue;
    if (width <= 0 || height <= 0 || PngSize(ReadBytes(staged)) == std::pair{width, height}) return true;
  }
  return false;
}

// A zoomed player's whole picture (its crop taken off for it) and then the part shown, each into its staged file.
bool TakeWholeAndZoomedPictures(Player& player, const SnapshotZoom& zoom, const std::string& whole,
                                const std::string& zoomed, std::string* failure) {
  player.SetCrop("");
  const bool whole_taken = TakePicture(player, whole, zoom.width, zoom.height);
  player.SetCrop(zoom.crop);
  if (!whole_taken) {
    *failure = "the player gave no picture";
    return false;
  }
  if (!TakePicture(player, zoomed, zoom.zoomed_width, zoom.zoomed_height)) {
    *failure = "the player gave no picture of the part shown";
    return false;
  }
  return true;
}

}  // namespace

std::string ZoomedSnapshotFileName(const std::string& whole_picture_name) {
  const std::size_t dot = whole_picture_name.rfind('.');
  return whole_picture_name.substr(0, dot) + "_zoom" +
         (dot == std::string::npos ? std::string() : whole_picture_name.substr(dot));
}

std::string SnapshotBaseName(const std::string& displayed_name) {
  // Characters, not bytes, so a multi-byte name is never cut inside a character.
  std::size_t end = displayed_name.size();
  for (std::size_t dropped = 0; dropped < kDroppedNameCharacters && end > 0; ++dropped) {
    do {
      --end;
    } while (end > 0 && IsUtf8Continuation(displayed_name[end]));
  }
  return displayed_name.substr(0, end);
}

std::string SnapshotFileName(const std::string& folder, const std::string& base, int number) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%04d.PNG", number);
  return folder + base + suffix;
}

std::optional<std::string> FreeSnapshotFileName(const std::string& folder, const std::string& base,
                                                const std::vector<std::string>& given) {
  for (int number = kFirstSnapshotNumber; number <= kLastSnapshotNumber; ++number) {
    std::string name = SnapshotFileName(folder, base, number);
    if (!IsTaken(name) && std::find(given.begin(), given.end(), name) == given.end()) return name;
  }
  return std::nullopt;
}

std::vector<SnapshotOutcome> CaptureSnapshots(const std::vector<Player*>& players, const std::string& folder,
                                              const std::string& displayed_name, const PngTexts& notes,
                                              const std::vector<SnapshotZoom>& zooms) {
  const std::string base = SnapshotBaseName(displayed_name);
  std::vector<SnapshotOutcome> outcomes;
  std::vector<std::string> given;
  for (std::size_t index = 0; index < players.size(); ++index) {
    Player* player = players[index];
    const int state = player->GetState();
    if (state != kStatePlaying && state != kStatePaused) continue;
    const SnapshotZoom zoom = index < zooms.size() ? zooms[index] : SnapshotZoom{};
    const bool zoomed = !zoom.crop.empty();
    // A name given to the player before counts as taken, whether or not its picture was written: two cameras'
    // pictures must never go into one file. A zoomed camera's number needs the part's name free as well.
    std::optional<std::string> name = FreeSnapshotFileName(folder, base, given);
    while (name && zoomed && IsTaken(ZoomedSnapshotFileName(*name))) {
      given.push_back(*name);
      name = FreeSnapshotFileName(folder, base, given);
    }
    if (!name) break;
    given.push_back(*name);
    SnapshotOutcome outcome{*name, zoomed ? ZoomedSnapshotFileName(*name) : std::string(), {}};
    const StagedPicture staged, staged_zoomed;
    if (!staged.Made() || (zoomed && !staged_zoomed.Made())) {
      outcome.failure = "no room for the picture in the temporary folder: " +
                        ErrorReason(staged.Made() ? staged_zoomed.Error() : staged.Error());
      outcomes.push_back(std::move(outcome));
      continue;
    }
    // Still playing now? The other player's callback may have resumed or paused it meanwhile.
    const bool resume = player->GetState() == kStatePlaying;
    if (resume) player->Pause();
    // A busy video output may miss the request; a press must not lose a camera for that.
    bool taken = false;
    if (zoomed) {
      taken = TakeWholeAndZoomedPictures(*player, zoom, staged.Path(), staged_zoomed.Path(), &outcome.failure);
    } else {
      taken = TakePicture(*player, staged.Path(), 0, 0);
      if (!taken) outcome.failure = "the player gave no picture";
    }
    if (resume) player->Play();
    PngTexts camera_notes = notes;
    camera_notes.insert(camera_notes.end(), zoom.camera_notes.begin(), zoom.camera_notes.end());
    if (taken) outcome.failure = SaveStagedPicture(staged.Path(), *name, camera_notes);
    if (taken && zoomed && outcome.failure.empty()) {
      PngTexts zoomed_notes = camera_notes;
      zoomed_notes.insert(zoomed_notes.end(), zoom.notes.begin(), zoom.notes.end());
      outcome.failure = SaveStagedPicture(staged_zoomed.Path(), outcome.zoomed_path, zoomed_notes);
    }
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}

PngTexts SnapshotNotes(const ViewerState& state, std::int64_t elapsed_ms, const ClockZone& zone) {
  PngTexts notes;
  const std::string moment = MomentText(state.current_name, elapsed_ms);
  if (!moment.empty()) {
    const MomentTimes times = RecordingTimes(state.current_name, zone).At(elapsed_ms);
    notes.emplace_back("Creation Time", moment);
    notes.emplace_back("Camera Time", times.camera);
    if (!times.utc.empty()) notes.emplace_back("UTC Time", times.utc);
    notes.emplace_back("UTC Offset", ZoneDescription(zone));
  }
  notes.emplace_back("Source", state.current_name);
  if (state.has_fix) {
    PositionTexts position = PositionDisplayTexts(state.fix, SpeedUnit::kKmh);
    position.speed.erase(0, position.speed.find_first_not_of(' '));
    notes.emplace_back("Latitude", position.latitude);
    notes.emplace_back("Longitude", position.longitude);
    // Out of range shows as 0 in the texts; the same here.
    const auto degrees = [](double nmea, double limit) { return std::fabs(nmea) > limit ? 0.0 : NmeaToDegrees(nmea); };
    notes.emplace_back("Location", Iso6709Text(degrees(state.fix.latitude_nmea, 9000),
                                               degrees(state.fix.longitude_nmea, 18000)));
    notes.emplace_back("Speed (km/h)", position.speed);
  }
  return notes;
}

}  // namespace tarvix
