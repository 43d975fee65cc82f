// The background telemetry read gives way on the disk: its thread reads in the idle class.
#include "playback/telemetry_loader.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

namespace tarvix {
namespace {

int DiskPriorityClassOfThisThread() {
  constexpr int kWhoProcess = 1;  // with id 0: the calling thread
  const long value = syscall(SYS_ioprio_get, kWhoProcess, 0);
  return value < 0 ? -1 : static_cast<int>(value >> 13);
}

TEST(TelemetryLoader, ReadsInTheDisksIdleClassLeavingTheCallersClassAlone) {
  const int callers_class = DiskPriorityClassOfThisThread();
  std::mutex mutex;
  std::condition_variable done;
  int read_class = -2;
  bool delivered = false;
  TelemetryLoader loader(
      [&](const std::string&, const std::atomic<bool>&) {
        std::lock_guard<std::mutex> lock(mutex);
        read_class = DiskPriorityClassOfThisThread();
        return TelemetryTrack{};
      },
      [&](std::uint64_t, std::shared_ptr<const TelemetryTrack>) {
        std::lock_guard<std::mutex> lock(mutex);
        delivered = true;
        done.notify_all();
      });
  loader.Load(1, "any.ts");
  std::unique_lock<std::mutex> lock(mutex);
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return delivered; }));
  EXPECT_EQ(read_class, 3) << "idle class";
  EXPECT_EQ(DiskPriorityClassOfThisThread(), callers_class);
}

}  // namespace
}  // namespace tarvix
