#pragma once
// Millisecond tick counter on a monotonic clock, for telling apart events that arrive in the same tick.
#include <cstdint>

namespace tarvix {

// Milliseconds since an arbitrary fixed point; never goes backwards.
std::int64_t TickCount();

}  // namespace tarvix
