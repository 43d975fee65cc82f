#include "platform/memory_release.h"

#include <malloc.h>

namespace tarvix {

namespace {
// Two arenas keep the growth over 40 recordings within a few percent while the decoders' threads hardly wait for one
// another (their picture buffers are large enough to be mapped on their own, outside the arenas).
constexpr int kHeapArenas = 2;
}  // namespace

void LimitHeapArenas() { mallopt(M_ARENA_MAX, kHeapArenas); }

void ReturnFreedHeapMemory() { malloc_trim(0); }

}  // namespace tarvix
