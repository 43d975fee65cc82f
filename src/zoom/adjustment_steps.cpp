/*
 * Holds four picture adjustments as whole tenths away from 1.0 and turns them into factors or a
 * text on request. Counting in integers lets steps up and down cancel exactly, with no rounding
 * drift.
 */
#include "zoom/adjustment_steps.h"

#include <algorithm>
#include <cstdio>

namespace tarvix {
namespace {

// The table is indexed by the Adjustment value, so its rows, the enum and the order in Values()
// must change together.
struct Range {
  const char* name;
  int lowest;  // steps of a tenth from 1
  int highest;
};

// Brightness and contrast 0 to 2, gamma 0.1 to 3, saturation 0 to 3.
constexpr Range kRanges[] = {{"brightness", -10, 10}, {"contrast", -10, 10}, {"gamma", -9, 20}, {"saturation", -10, 20}};

// For example, -9 steps give 0.1 and 20 give 3.0.
float ValueOf(int steps) { return 1.0f + static_cast<float>(steps) / 10.0f; }

}  // namespace

bool AdjustmentSteps::Step(Adjustment which, int steps) {
  const int i = static_cast<int>(which);
  const int before = steps_[i];
  // A step past the limit stops on it: gamma at 18 moved by 5 ends at 20 and reports a change, and
  // the next step up reports none.
  steps_[i] = std::max(kRanges[i].lowest, std::min(kRanges[i].highest, steps_[i] + steps));
  return steps_[i] != before;
}

bool AdjustmentSteps::Reset() {
  // Read before the fill, which would make every adjustment neutral.
  const bool changed = !IsNeutral();
  std::fill(std::begin(steps_), std::end(steps_), 0);
  return changed;
}

PictureAdjustments AdjustmentSteps::Values() const {
  return {ValueOf(steps_[0]), ValueOf(steps_[1]), ValueOf(steps_[2]), ValueOf(steps_[3])};
}

std::string AdjustmentSteps::Text() const {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (steps_[i] == 0) continue;
    char value[32];
    std::snprintf(value, sizeof value, "%s %.1f", kRanges[i].name, ValueOf(steps_[i]));
    if (!text.empty()) text += ", ";
    text += value;
  }
  return text;
}

}  // namespace tarvix
