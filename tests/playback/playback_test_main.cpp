// Test entry for playback tests: X11 learns about threads before the first window opens.
#include <gtest/gtest.h>

#include "playback/x_test_window.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tarvix::test::InitX11Threads();
  return RUN_ALL_TESTS();
}
