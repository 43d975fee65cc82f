#pragma once
// The telemetry sample that belongs to a playback position: the viewer picks it from the read track on the front
// player's event thread and keeps it, as a value, in the state the main window shows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/file_type.h"
#include "telemetry/start_position.h"
#include "telemetry/telemetry_reader.h"

namespace tarvix {

// One GPS fix as the display keeps it: NMEA form, south and west negative.
struct GpsFix {
  // Until a fix is known: the map's start position (ViewerState::has_fix tells whether there is one).
  double latitude_nmea = kStartLatitudeNmea;
  double longitude_nmea = kStartLongitudeNmea;
  double speed_knots = 0;
};

// One G-sensor sample as the display keeps it.
struct GSensorSample {
  // A0, A1, A2 in sensor counts: g / 0.0039 truncated toward zero (limited to the int32 range).
  std::array<std::int32_t, 3> counts{};
  // Sample index; -1 right after a recording was opened.
  std::int32_t index = -1;
};

// What one time change of the front player shows: the fix when the track has one there, the G-sensor sample
// (whose index places the graph's marker) when it has one.
struct TelemetryUpdate {
  std::optional<GpsFix> fix;
  std::optional<GSensorSample> gsensor;
};

// Index of the sample for playback position `position` (0 to 1) among `count` samples: floor(position × count),
// limited to 0 .. count − 1; a position that is not a number counts as 0. -1 when there are no samples.
std::int32_t SampleIndexForPosition(double position, std::int64_t count);

// Where sample `index` of `count` begins in a recording of `duration_ms`: the samples are spread evenly over the
// recording, sample i covering the positions from i / count on (the rule SampleIndexForPosition inverts): the first
// whole millisecond of its span. 0 without samples.
std::int64_t SampleTimeMs(std::int64_t index, std::int64_t count, std::int64_t duration_ms);

// Samples [first, end) of a track; the default is the whole track (an end past the track stops at its end).
struct SampleSpan {
  std::size_t first = 0;
  std::size_t end = SIZE_MAX;
};

// The samples the display shows while playback runs through [from_ms, to_ms) of the recording: every sample whose
// positions (see SampleIndexForPosition) meet the range, the track's duration giving the time of each position.
// The part of the range outside the recording shows nothing; the span is empty without samples, without a known
// duration, or when nothing of the range lies inside the recording.
SampleSpan SampleSpanForTimeRange(const TelemetryTrack& track, std::int64_t from_ms, std::int64_t to_ms);

// The fix of one GPS record: hemispheres applied, speed in knots.
GpsFix FixOfRecord(const GpsRecord& record);

// The counts of one G-sensor record.
std::array<std::int32_t, 3> GSensorCountsOf(const GSensorRecord& record);

// The fix shown when a recording is opened: its first record, or the start position without telemetry.
GpsFix FixOnOpen(const TelemetryTrack& track);

// The sample for player 0's playback position. Nothing for a recording that is not a transport stream, and
// nothing of a kind the recording has no records of.
TelemetryUpdate UpdateTelemetry(const TelemetryTrack& track, FileType type, double position);

}  // namespace tarvix
