#pragma once
// The true time of a moment in a recording: the recording's start (from its name, in the camera's clock) plus
// the moment's place in the recording, and, where the camera's offset from UTC is known, the same moment in UTC.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "evidence/clock_zone.h"
#include "library/recording_time.h"

namespace tarvix {

// The times of one moment as text; a text is empty when it is not known.
struct MomentTimes {
  std::string camera;       // the camera's clock, ISO 8601 without a zone: "2015-05-21T13:09:15.400"
  std::string camera_zoned; // the same with its offset when known: "2015-05-21T13:09:15.400+09:00"
  std::string utc;          // "2015-05-21T04:09:15.400Z"
};

// Where sample `index` of `count` begins in a recording `length_ms` long (SampleTimeMs, for sizes).
std::int64_t SampleElapsedMs(std::size_t index, std::size_t count, std::int64_t length_ms);

// Milliseconds since 1970 of a calendar time read as if it were UTC, and back as "YYYY-MM-DDThh:mm:ss.mmm".
std::int64_t EpochMsOf(const RecordingClock& clock);
std::string IsoTimeText(std::int64_t epoch_ms);
// "2015-05-21 13:09:15.400".
std::string ReadableTimeText(std::int64_t epoch_ms);
// The time now in UTC, "2027-01-03T05:01:02Z".
std::string UtcNowText();

class RecordingTimes {
 public:
  RecordingTimes(std::optional<RecordingClock> start, ClockZone zone) : start_(start), zone_(zone) {}
  // From a recording's name or path.
  RecordingTimes(const std::string& name, ClockZone zone);

  bool HasStart() const { return start_.has_value(); }
  const ClockZone& Zone() const { return zone_; }
  // The camera's clock `elapsed_ms` into the recording, and UTC, in milliseconds since 1970.
  std::optional<std::int64_t> CameraMs(std::int64_t elapsed_ms) const;
  std::optional<std::int64_t> UtcMs(std::int64_t elapsed_ms) const;
  MomentTimes At(std::int64_t elapsed_ms) const;

 private:
  std::optional<RecordingClock> start_;
  ClockZone zone_;
};

// When each sample of a recording's track happened.
struct TrackTiming {
  RecordingTimes times;
  std::int64_t length_ms = 0;  // what the samples are spread over
  std::size_t count = 0;       // samples of the whole recording
  std::int64_t ElapsedMsOf(std::size_t index) const { return SampleElapsedMs(index, count, length_ms); }
  MomentTimes Of(std::size_t index) const { return times.At(ElapsedMsOf(index)); }
};

// A position as ISO 6709 in the form phones write into videos: "+37.3439+127.1060/".
std::string Iso6709Text(double latitude_degrees, double longitude_degrees);

}  // namespace tarvix
