#pragma once
// Text forms of a recording's telemetry for other programs: CSV rows and a GPX 1.1 track, of the
// whole recording or of a span of its samples, written from a track or sample by sample as a reader finds them.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "evidence/moment_time.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_sample.h"

namespace tarvix {

// Text gathered in a large buffer and handed to a stream in large pieces; numbers are formatted without
// the locale. What has not been flushed when it is destroyed is dropped.
class TextOutput {
 public:
  explicit TextOutput(std::FILE* out);
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  void Append(std::string_view text);
  void AppendUnsigned(std::size_t value);
  // As printf's "%.<precision>f" in the C locale (precision 0 to 9).
  void AppendFixed(double value, int precision);
  // Hands everything gathered to the stream and flushes it; false when the stream reported an error.
  bool Flush();

 private:
  // Flushes first unless `size` more bytes fit.
  void MakeRoom(std::size_t size);

  std::FILE* out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// The CSV form: header "index,latitude,longitude,speed_kmh,gx,gy,gz,camera_time,utc_time,utc_offset,
// utc_offset_source", then one row per sample: the sample's index in the recording, degrees with six decimals
// (south and west negative), km/h with two, the G-sensor values A0, A1, A2 in g with four, the moment in the
// camera's clock and in UTC (ISO 8601 with milliseconds; empty where not known), the camera's offset from UTC and
// where it came from (see ZoneSourceKey). Without `timing` the time columns stay empty. Nothing reaches the stream
// before the buffer fills or Finish is called.
class TelemetryCsvWriter {
 public:
  explicit TelemetryCsvWriter(std::FILE* out, const TrackTiming* timing = nullptr);
  void WriteSample(std::size_t index, const GpsRecord& gps, const GSensorRecord& gsensor);
  // The times of the samples that follow (a track across recordings); the offset columns stay the first timing's.
  void SetTiming(const TrackTiming* timing) { timing_ = timing; }
  // Ends the text and flushes it; false when the stream reported an error.
  bool Finish() { return text_.Flush(); }

 private:
  TextOutput text_;
  const TrackTiming* timing_;
  std::string offset_columns_;
};

// The GPX form: a GPX 1.1 track named `name` (any bytes: what is not UTF-8 is escaped) with one point per
// sample. With `timing`, each point carries its <time> in UTC where the camera's offset is known, and the camera's
// own clock in the tarvix:camera_time extension always; the metadata's description says where the offset came
// from. The speed goes into the common track point extension (metres per second). Samples without a valid
// position are left out.
class TelemetryGpxWriter {
 public:
  TelemetryGpxWriter(std::FILE* out, const std::string& name, const TrackTiming* timing = nullptr);
  void WriteSample(std::size_t index, const GpsRecord& gps);
  // The times of the samples that follow (a track across recordings).
  void SetTiming(const TrackTiming* timing) { timing_ = timing; }
  // Ends the track and flushes the text; false when the stream reported an error.
  bool Finish();

 private:
  TextOutput text_;
  const TrackTiming* timing_;
};

// The CSV form of the samples of `span` of a track.
void WriteTelemetryCsv(std::FILE* out, const TelemetryTrack& track, SampleSpan span = {},
                       const TrackTiming* timing = nullptr);

// The GPX form of the samples of `span` of a track.
void WriteTelemetryGpx(std::FILE* out, const TelemetryTrack& track, const std::string& name, SampleSpan span = {},
                       const TrackTiming* timing = nullptr);

}  // namespace tarvix
