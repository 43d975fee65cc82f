// The sound through a PulseAudio server of the test's own (a sink that discards everything), as on most desktops:
// the volume slider shows the volume the stream plays at, muting and sounding again give the sound back, and a
// volume chosen holds for the next recording. What the server applies to the stream is what the user hears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/playback_window_fixture.h"
#include "app/private_sound_server.h"

namespace tarvix::test {
namespace {

class MainWindowSound : public MainWindowPlayback {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Running()) << server_.Error();
    setenv("PULSE_SERVER", server_.Address().c_str(), 1);
  }
  void TearDown() override {
    // The players go before the server does.
    MainWindowPlayback::TearDown();
    setenv("PULSE_SERVER", "unix:/nonexistent", 1);
  }

  std::string Volumes() const {
    std::ostringstream text;
    text << "streams at";
    for (const int volume : server_.StreamVolumes()) text << " " << volume << "%";
    return text.str();
  }

  // The one stream of the front camera's sound plays at this volume.
  bool PlaysAt(int percent) {
    return PumpUntil([&] { return server_.StreamVolumes() == std::vector<int>{percent}; }, 10000);
  }

  PrivateSoundServer server_;
};

TEST_F(MainWindowSound, TheSliderShowsTheVolumeTheSoundPlaysAtAndMutingTwiceGivesItBack) {
  AddEventCard(2);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(PlaysAt(100)) << Volumes();
  EXPECT_EQ(parts().sln_volume->GetValue(), 100);

  Click(parts().btn_volume);
  EXPECT_TRUE(PlaysAt(0)) << "muted: " << Volumes();
  EXPECT_EQ(parts().sln_volume->GetValue(), 0);
  Click(parts().btn_volume_mute);
  EXPECT_TRUE(PlaysAt(100)) << "sounding again: " << Volumes();
  EXPECT_EQ(parts().sln_volume->GetValue(), 100);

  // A volume chosen holds for the next recording, whose stream the server starts anew.
  MoveSlider(parts().sln_volume, 40);
  EXPECT_TRUE(PlaysAt(40)) << Volumes();
  Click(parts().btn_next);
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_name == names_[1]; }));
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(PlaysAt(40)) << "the next recording: " << Volumes();
  EXPECT_EQ(parts().sln_volume->GetValue(), 40);
}

}  // namespace
}  // namespace tarvix::test
