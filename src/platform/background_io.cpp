#include "platform/background_io.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarvix {
namespace {

// From linux/ioprio.h, which the C library does not wrap.
constexpr int kIoprioWhoProcess = 1;  // with id 0: the calling thread
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;
constexpr int kNicer = 10;
constexpr int kNicest = 19;

}  // namespace

bool LowerThisThreadsDiskPriority() {
  return syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift) == 0;
}

bool LowerThisThreadsProcessorPriority() {
  // On Linux the nice value belongs to each thread, addressed by its thread id.
  const auto thread = static_cast<id_t>(::gettid());
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, thread);
  if (nice == -1 && errno != 0) return false;
  return ::setpriority(PRIO_PROCESS, thread, std::min(nice + kNicer, kNicest)) == 0;
}

}  // namespace tarvix
