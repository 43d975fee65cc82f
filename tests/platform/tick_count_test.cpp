/*
 * Takes two readings around a 20 ms sleep and checks they differ by 20 to 1999.
 */
#include "platform/tick_count.h"

#include <gtest/gtest.h>

#include <thread>

TEST(TickCount, AdvancesInMillisecondsAndNeverGoesBack) {
  const auto start = tarvix::TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto later = tarvix::TickCount();
  EXPECT_GE(later - start, 20);
  EXPECT_LT(later - start, 2000);
}
