// A list played through from one recording to the next while the players' callbacks hand their samples to the
// window. Also run under ThreadSanitizer: the callbacks run on the players' event threads while recordings open.
#include <gtest/gtest.h>

#include "app/playback_window_fixture.h"

namespace tarvix::test {
namespace {

// Playback runs through the list: each recording's end opens the next, and the end of the last opens the first.
TEST_F(MainWindowPlayback, TheEndOfEachRecordingOpensTheNextAndTheLastOpensTheFirst) {
  AddEventCard(3);
  Start();
  Click(parts().btn_event);
  ASSERT_EQ(frame().GetCurrentName(), names_[0]);
  ASSERT_TRUE(BothPlaying());
  for (const int next : {1, 2, 0}) {
    EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == names_[next]; }, 60000))
        << "still at " << frame().GetCurrentName();
    EXPECT_TRUE(BothPlaying());
    // The telemetry shown is the new recording's first sample.
    EXPECT_TRUE(PumpUntil([&] { return ShownPositionRow(truths_[next], SpeedUnit::kKmh).has_value(); }, 3000));
  }
}

}  // namespace
}  // namespace tarvix::test
