#pragma once
// A drive: a run of continuous recordings that follow each other closely, and the camera's event recordings made
// during it. Grouping is a rule over names and lengths; the one mapping between a moment of the drive and a
// moment of one of its recordings lives here too, for every view of a drive to share.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/recording_name.h"
#include "library/recording_time.h"

namespace tarvix {

// One recording of a card as grouping sees it: where it is, its kind, its start from its name and, once read, its
// length from the file (none when the file could not be read).
struct CardRecording {
  std::string path;
  RecordingKind kind = RecordingKind::None;
  RecordingClock start;
  std::optional<std::int32_t> length_ms;
  bool length_read = true;  // false: not read yet, so length_ms says nothing
  // While the length is not read: how long the recording is known to last at least, from what it holds (see
  // ReadCardDrives). Enough to join the next recording without reading the file; the length stays unknown.
  std::int32_t lasts_at_least_ms = 0;
};

// Reads a recording's length from its file; none when it cannot be read.
using LengthReader = std::function<std::optional<std::int32_t>(const std::string& path)>;

// A recording's place in a drive: the drive's clock time at its start, from the drive's start, and its length.
struct DrivePart {
  std::string path;
  RecordingClock start;
  std::int64_t offset_ms = 0;
  std::int32_t length_ms = 0;
  // False while the length was not read: a continuous recording then counts as lasting until the next one starts
  // (at most a minute, or grouping would have read it), an event recording as lasting 0.
  bool length_known = true;
  std::int64_t EndMs() const { return offset_ms + length_ms; }
};

struct Drive {
  RecordingClock start;           // the camera's clock at the start of its first recording
  std::vector<DrivePart> parts;   // its continuous recordings in time order; never empty
  std::vector<DrivePart> events;  // the camera's event recordings that began during it, in time order
  // From the start of the first recording to the end of the latest; gaps between recordings count.
  std::int64_t DurationMs() const;
  RecordingClock End() const { return ClockAfter(start, DurationMs()); }
};

// The longest time from the end of one recording to the start of the next within one drive.
constexpr std::int64_t kDriveJoinGapMs = 60 * 1000;

struct DriveGrouping {
  std::vector<Drive> drives;                  // in time order
  std::vector<CardRecording> loose_events;    // event recordings that began during no drive
  std::vector<CardRecording> unreadable;      // recordings whose length was needed but could not be read
};

// Groups the card's recordings into drives: continuous (Rec) recordings in time order, each next one starting no
// later than kDriveJoinGapMs after the previous one ends, make one drive. Parking recordings belong to none. An
// event recording belongs to the drive whose time, from its start to its end, holds the event's start. Recordings
// of one start keep their path order.
// A length matters only where the next continuous recording starts more than kDriveJoinGapMs after a recording's
// start (or there is no next one): only those lengths are asked of `read` (RecordingsWhoseLengthDecides lists
// them, to be read beforehand), so that grouping a card costs about what listing it costs; nor is one asked whose
// known least length (lasts_at_least_ms) already reaches the next start less kDriveJoinGapMs. A recording whose length
// is needed but unknown cannot be placed and is set apart; without `read` an unread length counts as unknown.
DriveGrouping GroupDrives(std::vector<CardRecording> recordings, const LengthReader& read = {});

// The continuous recordings (indices into `recordings`) whose length grouping needs, by their names alone.
std::vector<std::size_t> RecordingsWhoseLengthDecides(const std::vector<CardRecording>& recordings);

// Reads the lengths grouping left unread; one that cannot be read keeps its stand-in.
void ReadUnknownLengths(Drive& drive, const LengthReader& read);

// A moment of a drive as a moment of one of its recordings.
struct DrivePlace {
  std::size_t part = 0;
  std::int64_t time_ms = 0;  // from the start of that recording
  bool operator==(const DrivePlace& o) const { return part == o.part && time_ms == o.time_ms; }
};

// The recording that holds `drive_ms` and the time in it. Where two recordings overlap (a name's whole seconds
// may make a recording start before the previous one ends) the later one holds the moment. Nothing for a moment
// in a gap between recordings, before the drive or at or after its end.
std::optional<DrivePlace> PlaceInDrive(const Drive& drive, std::int64_t drive_ms);
// The same, but a moment in a gap or before the drive goes to the start of the next recording; nothing only at or
// after the end (where playing a drive goes on).
std::optional<DrivePlace> PlaceInDriveOrNext(const Drive& drive, std::int64_t drive_ms);
// The drive's moment of a moment in one of its recordings.
std::int64_t DriveTimeOf(const Drive& drive, const DrivePlace& place);

}  // namespace tarvix
