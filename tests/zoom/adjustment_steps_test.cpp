// A camera's picture adjustments in tenths, within the media library's ranges, and how snapshots note them.
#include <gtest/gtest.h>

#include "zoom/adjustment_steps.h"

namespace tarvix {
namespace {

// Runs one AdjustmentSteps through a table of steps and reads every result back through Values().
// The rows share that object with no reset between them, so their order matters: a row starts
// where the earlier ones left its adjustment, and the checks after the loop rest on the final
// values.
TEST(AdjustmentSteps, StepInTenthsWithinTheirRangesAndResetToTheRecording) {
  AdjustmentSteps steps;
  EXPECT_TRUE(steps.IsNeutral());
  EXPECT_EQ(steps.Text(), "");
  EXPECT_FALSE(steps.Reset());
  struct Case {
    Adjustment which;
    int steps;
    float value;  // after the steps
  };
  // Contrast goes three tenths down from 1.0 to 0.7; the rows of 100 steps overshoot on purpose,
  // to land on an end of the range.
  const Case cases[] = {
      {Adjustment::kBrightness, -100, 0.0f}, {Adjustment::kBrightness, 100, 2.0f},
      {Adjustment::kContrast, -3, 0.7f},     {Adjustment::kGamma, -100, 0.1f},
      {Adjustment::kGamma, 100, 3.0f},       {Adjustment::kSaturation, 100, 3.0f},
      {Adjustment::kSaturation, -100, 0.0f},
  };
  const auto value = [&](Adjustment which) {
    const PictureAdjustments a = steps.Values();
    return which == Adjustment::kBrightness ? a.brightness
           : which == Adjustment::kContrast ? a.contrast
           : which == Adjustment::kGamma    ? a.gamma
                                            : a.saturation;
  };
  for (const Case& c : cases) {
    steps.Step(c.which, c.steps);
    EXPECT_FLOAT_EQ(value(c.which), c.value) << static_cast<int>(c.which) << " by " << c.steps;
  }
  // The last row left saturation at 0.0, so this step changes nothing and returns false.
  EXPECT_FALSE(steps.Step(Adjustment::kSaturation, -1)) << "nothing below the range";
  EXPECT_EQ(steps.Text(), "brightness 2.0, contrast 0.7, gamma 3.0, saturation 0.0");
  EXPECT_TRUE(steps.Reset());
  EXPECT_TRUE(steps.IsNeutral());
  EXPECT_TRUE(steps.Values().IsNeutral());
}

}  // namespace
}  // namespace tarvix
