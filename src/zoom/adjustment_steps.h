#pragma once
// One camera's picture adjustments (brightness, contrast, gamma, saturation), each moved in steps of a tenth from
// the picture as recorded and kept within what the media library takes; and how a snapshot's notes tell them.
#include <string>

#include "playback/player.h"

namespace tarvix {

enum class Adjustment { kBrightness, kContrast, kGamma, kSaturation };

class AdjustmentSteps {
 public:
  // `steps` tenths up (or down), within the adjustment's range; false when nothing changed.
  bool Step(Adjustment which, int steps);
  // The picture as recorded; false when it was already.
  bool Reset();
  PictureAdjustments Values() const;
  bool IsNeutral() const { return Values().IsNeutral(); }
  // The adjustments that differ from the recording, as "brightness 0.5, saturation 0.0"; empty when none does.
  std::string Text() const;

 private:
  int steps_[4] = {0, 0, 0, 0};
};

}  // namespace tarvix
