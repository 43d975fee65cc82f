#pragma once
// Everything the viewer's windows show, taken at one moment: the current recording, where playback stands, the
// telemetry sample for that place, and the sound. A window renders it whole; nothing else tells it what changed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drive/drive.h"
#include "library/recording_name.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_sample.h"

namespace tarvix {

// Where the telemetry of the current recording stands.
enum class TelemetryStatus {
  kNone,     // nothing opened yet, or the open failed
  kLoading,  // being read in the background
  kLoaded,   // read (it may hold no samples)
};

// Why a recording could not be played, as far as the file tells.
enum class UnplayableReason {
  kMissing,  // no such file, or it cannot be read
  kEmpty,    // zero bytes (the camera lost power while recording)
  kDamaged,  // the media library cannot play what it holds
};

// Recordings that could not be played since the last one that did (or since the user last opened one).
struct SkippedRecordings {
  int count = 0;
  std::string last_name;  // the last of them
  UnplayableReason last_reason = UnplayableReason::kDamaged;
  // None of a whole turn of the list could be played: playback stopped on the last one.
  bool gave_up = false;
};

// What the G-sensor texts show.
enum class GSensorShown {
  kInitial,  // the texts the window starts with
  kReset,    // the zero texts of a recording being opened
  kSample,   // `gsensor`
};

struct ViewerState {
  // The recording: name and path of the current one (they stay when an open fails), its type, and the name of the
  // list row last selected (emptied when an open fails).
  std::string current_name;
  std::string current_path;
  std::string selected_name;
  FileType file_type = FileType::Other;
  // Counts opens and stops: a new value means another playback.
  std::uint64_t playback = 0;
  // Counts the recordings opened.
  std::uint64_t opens = 0;
  // Counts list fills: a new value means other rows.
  std::uint64_t list_revision = 0;
  // Name of the list row to show selected: the recording opened or the row clicked last.
  std::string list_selection;

  // Both panes show the players (after an open that succeeded, until a stop or a failed open).
  bool panes_shown = false;
  // The first player's state and place (0 to 1), and the length in milliseconds for the time texts.
  int front_state = 0;
  float position = 0;
  int duration_ms = 0;
  // The first player's own length and time as the media library tells them when the state was taken (-1 while it
  // knows none): what the windows read instead of asking the player.
  std::int64_t length_ms = -1;
  std::int64_t time_ms = -1;
  // The first player reached the end of the recording.
  bool ended = false;
  // Both players stand paused at a place the viewer put them (a seek or frame steps while paused): `position` is
  // that place, not what the players report.
  bool placed = false;
  // The rear camera is shown mirrored left to right.
  bool rear_mirrored = false;
  // Recordings stepped over because they could not be played; a note for the user until one plays through.
  SkippedRecordings skipped;

  // The drive being played, recording after recording; null while a single recording plays. `drive_part` is
  // the index in its parts of the recording now playing, `drive_time_ms` the place in the drive (the camera's
  // clock minus the drive's start: gaps between recordings count) and `drive_duration_ms` its whole length.
  std::shared_ptr<const Drive> drive;
  std::size_t drive_part = 0;
  std::int64_t drive_time_ms = 0;
  std::int64_t drive_duration_ms = 0;

  TelemetryStatus telemetry_status = TelemetryStatus::kNone;
  // While the telemetry is being read: the share of the recording read so far (0 to 1), whose samples `telemetry`
  // then holds.
  double telemetry_share_read = 0;
  // The samples of the current recording once read (while reading: those read so far); never null.
  std::shared_ptr<const TelemetryTrack> telemetry;
  // The fix shown; none while nothing was shown for this recording yet.
  bool has_fix = false;
  GpsFix fix;
  GSensorShown gsensor_shown = GSensorShown::kInitial;
  GSensorSample gsensor;
  // Where the G-sensor graph's marker stands (the last sample shown).
  int marker_index = 0;

  // The volume slider's value, the volume restored when muting ends, and the mute button's state.
  int volume = 0;
  int saved_volume = 0;
  bool muted = false;
  float rate = 1.0f;
};

// The time played in milliseconds: the place as a share of the player's own length (of the time texts' length while
// the player tells none), rounded as the playback panel rounds it.
inline std::int64_t ElapsedMs(const ViewerState& state) {
  const std::int64_t length_ms = state.length_ms > 0 ? state.length_ms : state.duration_ms;
  return static_cast<std::int64_t>(std::llround(static_cast<double>(state.position) * static_cast<double>(length_ms)));
}

}  // namespace tarvix
