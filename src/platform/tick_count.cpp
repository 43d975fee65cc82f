/*
 * Reads the steady clock, which a change of the system time does not move.
 */
#include "platform/tick_count.h"

#include <chrono>

namespace tarvix {

std::int64_t TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tarvix
