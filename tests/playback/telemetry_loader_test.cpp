// The background telemetry read gives way: its thread reads in the disk's idle class at a nicer processor priority,
// and a read waits until it is started or its hold runs out.
#include "playback/telemetry_loader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tarvix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int DiskPriorityClassOfThisThread() {
  constexpr int kWhoProcess = 1;  // with id 0: the calling thread
  const long value = syscall(SYS_ioprio_get, kWhoProcess, 0);
  return value < 0 ? -1 : static_cast<int>(value >> 13);
}

int NiceValueOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// A loader whose reads note the reading thread's priorities and whose deliveries a test can wait for.
class WatchedLoader {
 public:
  explicit WatchedLoader(std::chrono::milliseconds hold)
      : loader_(
            [this](const std::string&, const std::atomic<bool>&, const TelemetryProgress&) {
              std::lock_guard<std::mutex> lock(mutex_);
              read_class_ = DiskPriorityClassOfThisThread();
              read_nice_ = NiceValueOfThisThread();
              return TelemetryTrack{};
            },
            [this](std::uint64_t request, std::shared_ptr<const TelemetryTrack>) {
              std::lock_guard<std::mutex> lock(mutex_);
              delivered_.push_back(request);
              done_.notify_all();
            },
            hold) {}

  TelemetryLoader& loader() { return loader_; }
  // The requests delivered, once there are `count` of them or after `limit`.
  std::vector<std::uint64_t> WaitForDeliveries(std::size_t count, std::chrono::milliseconds limit = 10s) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait_for(lock, limit, [&] { return delivered_.size() >= count; });
    return delivered_;
  }
  int read_class() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_class_;
  }
  int read_nice() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_nice_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::uint64_t> delivered_;
  int read_class_ = -2;
  int read_nice_ = -100;
  TelemetryLoader loader_;  // last: its thread uses the members above
};

TEST(TelemetryLoader, ReadsInTheDisksIdleClassAndNicerLeavingTheCallerAlone) {
  const int callers_class = DiskPriorityClassOfThisThread();
  const int callers_nice = NiceValueOfThisThread();
  WatchedLoader watched(0ms);
  watched.loader().Load(1, "any.ts");
  ASSERT_EQ(watched.WaitForDeliveries(1).size(), 1u);
  EXPECT_EQ(watched.read_class(), 3) << "idle class";
  EXPECT_EQ(watched.read_nice(), std::min(callers_nice + 10, 19));
  EXPECT_EQ(DiskPriorityClassOfThisThread(), callers_class);
  EXPECT_EQ(NiceValueOfThisThread(), callers_nice);
}

TEST(TelemetryLoader, AHeldReadWaitsForItsOwnStartOrForItsHoldToRunOut) {
  {
    WatchedLoader watched(60s);
    watched.loader().Load(1, "first.ts");
    watched.loader().Load(2, "second.ts");  // the first is no longer wanted
    watched.loader().Start(1);
    EXPECT_TRUE(watched.WaitForDeliveries(1, 100ms).empty()) << "started by another request's start";
    watched.loader().Start(2);
    EXPECT_EQ(watched.WaitForDeliveries(1), std::vector<std::uint64_t>{2});
  }
  {
    WatchedLoader watched(150ms);
    const Clock::time_point asked = Clock::now();
    watched.loader().Load(3, "unstarted.ts");
    EXPECT_EQ(watched.WaitForDeliveries(1), std::vector<std::uint64_t>{3});
    EXPECT_GE(Clock::now() - asked, 150ms);
  }
}

}  // namespace
}  // namespace tarvix
