/*
 * Lays placeholder dashes into all the bar's fields first, then overwrites the ones for which the
 * recording's start time or the telemetry lookup supplies a value.
 */
#include "clip/clip_bar.h"

#include "library/recording_name.h"
#include "telemetry/telemetry_sample.h"

namespace tarvix {

// The track is held by reference, so it must outlive the bar and stay where it is in memory.
ClipBar::ClipBar(const TelemetryTrack& track, std::optional<RecordingClock> start, std::int64_t length_ms,
                 SpeedUnit unit)
    : track_(track), start_(start), length_ms_(length_ms), unit_(unit) {}

ClipBarTexts ClipBar::TextsAt(std::int64_t elapsed_ms) const {
  const char* unit_text = unit_ == SpeedUnit::kKmh ? " km/h" : " mph";
  ClipBarTexts texts = {start_ ? ClockText(ClockAfter(*start_, elapsed_ms)) : "---------- --:--:--",
                        std::string("---") + unit_text, "--.------, ---.------", "X:---- Y:---- Z:----"};
  // The display's own rule: the playback position as a share of the recording picks the sample.
  const double position = length_ms_ > 0 ? static_cast<double>(elapsed_ms) / static_cast<double>(length_ms_) : 0.0;
  // At 15000 ms of a 60000 ms recording the position is 0.25; a length of zero or less gives 0.0
  // instead of a division by zero.
  const TelemetryUpdate update = UpdateTelemetry(track_, FileType::Ts, position);
  if (update.fix) {
    const PositionTexts position_texts = PositionDisplayTexts(*update.fix, unit_);
    texts[kBarSpeed] = position_texts.speed + unit_text;
    texts[kBarPosition] = position_texts.latitude + ", " + position_texts.longitude;
  }
  if (update.gsensor) {
    const GSensorTexts g = GSensorDisplayTexts(*update.gsensor);
    texts[kBarGSensor] = g.x + " " + g.y + " " + g.z;
  }
  return texts;
}

}  // namespace tarvix
