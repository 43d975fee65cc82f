// Test entry for playback tests: X11 learns about threads before the first window opens, and the
// players get a silent sound output, the same on every machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "playback/x_test_window.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a working sound output, the front channel retries it for every audio block, which takes
  // seconds per block under ThreadSanitizer.
  setenv("ALSA_CONFIG_PATH", TARVIX_SOURCE_DIR "/tests/playback/null-audio.conf", 1);
  setenv("PULSE_SERVER", "unix:/nonexistent", 1);
  tarvix::test::InitX11Threads();
  return RUN_ALL_TESTS();
}
