#pragma once
// The texts of a clip's burned-in bar for one frame: the real date and time, and the speed, position and G-sensor
// values of the telemetry sample the viewer's display shows at the same playback time.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "clip/clip_geometry.h"
#include "library/recording_time.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

using ClipBarTexts = std::array<std::string, kBarFieldCount>;

class ClipBar {
 public:
  // `start`: the recording's start time from its name (none: the time shows as dashes); `length_ms`: the length
  // the samples are spread over.
  ClipBar(const TelemetryTrack& track, std::optional<RecordingClock> start, std::int64_t length_ms, SpeedUnit unit);

  // The texts for the frame `elapsed_ms` after the recording's first frame. Without telemetry the values show as
  // dashes.
  ClipBarTexts TextsAt(std::int64_t elapsed_ms) const;

 private:
  const TelemetryTrack& track_;
  std::optional<RecordingClock> start_;
  std::int64_t length_ms_;
  SpeedUnit unit_;
};

}  // namespace tarvix
