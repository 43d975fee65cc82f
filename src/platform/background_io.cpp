#include "platform/background_io.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace tarvix {
namespace {

// From linux/ioprio.h, which the C library does not wrap.
constexpr int kIoprioWhoProcess = 1;  // with id 0: the calling thread
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;

}  // namespace

bool LowerThisThreadsDiskPriority() {
  return syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift) == 0;
}

}  // namespace tarvix
