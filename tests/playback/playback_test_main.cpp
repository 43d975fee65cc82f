// Test entry for playback tests: X11 learns about threads before the first window opens, and the
// players get a silent sound output and no session bus, the same on every machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "playback/x_test_window.h"

// Libraries stay loaded until exit: the leak checker can tell that what the media library's plug-ins,
// decoders and drivers leak is theirs (and not ours) only while they are loaded. The executable's
// definition takes the place of the C library's for every library (exported by the link options).
extern "C" int dlclose(void*) { return 0; }

// Leaks of the video output's drawing libraries (beside those of the shared suppressions file).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libplacebo.so\n"
         "leak:/dri/\n";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a working sound output, the front channel retries it for every audio block, which takes
  // seconds per block under ThreadSanitizer.
  setenv("ALSA_CONFIG_PATH", TARVIX_SOURCE_DIR "/tests/playback/null-audio.conf", 1);
  setenv("PULSE_SERVER", "unix:/nonexistent", 1);
  // The screensaver inhibitor would otherwise start a session bus for every player.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  tarvix::test::InitX11Threads();
  return RUN_ALL_TESTS();
}
