#include "playback/snapshot_capture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "library/recording_time.h"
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

}  // namespace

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

std::vector<std::string> CaptureSnapshots(const std::vector<Player*>& players, const std::string& folder,
                                          const std::string& displayed_name) {
  const std::string base = SnapshotBaseName(displayed_name);
  std::vector<std::string> written;
  for (Player* player : players) {
    const int state = player->GetState();
    if (state != kStatePlaying && state != kStatePaused) continue;
    // A name given to the player before counts as taken, whether or not its picture was written: two cameras'
    // pictures must never go into one file.
    std::optional<std::string> name = FreeSnapshotFileName(folder, base, written);
    if (!name) break;
    // Still playing now? The other player's callback may have resumed or paused it meanwhile.
    const bool resume = player->GetState() == kStatePlaying;
    if (resume) player->Pause();
    // A busy video output may miss the request; a press must not lose a camera for that.
    for (int attempt = 0; attempt < kSnapshotAttempts && !player->TakeSnapshot(*name); ++attempt) {
    }
    if (resume) player->Play();
    written.push_back(std::move(*name));
  }
  return written;
}

PngTexts SnapshotNotes(const ViewerState& state, std::int64_t elapsed_ms) {
  PngTexts notes;
  const std::string moment = MomentText(state.current_name, elapsed_ms);
  if (!moment.empty()) notes.emplace_back("Creation Time", moment);
  notes.emplace_back("Source", state.current_name);
  if (state.has_fix) {
    PositionTexts position = PositionDisplayTexts(state.fix, SpeedUnit::kKmh);
    position.speed.erase(0, position.speed.find_first_not_of(' '));
    notes.emplace_back("Latitude", position.latitude);
    notes.emplace_back("Longitude", position.longitude);
    notes.emplace_back("Speed (km/h)", position.speed);
  }
  return notes;
}

}  // namespace tarvix
