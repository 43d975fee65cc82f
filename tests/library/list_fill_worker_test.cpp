#include "library/list_fill_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace tarvix {
namespace {

// A fill that makes one row named after the request's folder, and that holds the folders named "held" until let go.
class HeldFill {
 public:
  ListFill operator()(const RecordingList::CardFillRequest& request) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++started_;
    changed_.notify_all();
    if (request.folder == "held") changed_.wait(lock, [this] { return released_; });
    ListFill fill;
    fill.rows.push_back(MakeRow('R', request.folder, "/nowhere/" + request.folder));
    return fill;
  }
  void WaitForStarts(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= count; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0;
  bool released_ = false;
};

// Waits for the worker's ready call and takes the result.
class ReadyCalls {
 public:
  void Ready() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    changed_.notify_all();
  }
  bool WaitFor(int calls) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return calls_ >= calls; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
};

TEST(ListFillWorker, HandsOverOnlyTheLatestFillOnceAndNothingAfterACancel) {
  HeldFill fill;
  ReadyCalls ready;
  ListFillWorker worker([&] { ready.Ready(); }, [&](const auto& request) { return fill(request); });
  EXPECT_FALSE(worker.TakeResult());

  // An older fill still reading when a newer one is asked for: only the newer one is handed over.
  worker.Fill({ModeAll, "held"});
  fill.WaitForStarts(1);
  worker.Fill({ModeNormal, "newer"});
  EXPECT_TRUE(worker.Busy());
  fill.Release();
  ASSERT_TRUE(ready.WaitFor(1));
  std::optional<ListFillWorker::Result> result = worker.TakeResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->request.mode, ModeNormal);
  ASSERT_EQ(result->fill.rows.size(), 1u);
  EXPECT_EQ(result->fill.rows[0].name, "newer");
  EXPECT_FALSE(worker.TakeResult());
  EXPECT_FALSE(worker.Busy());

  // A fill cancelled (another list was shown meanwhile) is never handed over.
  worker.Fill({ModeAll, "cancelled"});
  worker.Cancel();
  EXPECT_FALSE(worker.Busy());
  worker.Fill({ModeAll, "last"});
  // The cancelled fill may have finished (and said so) before the cancel: a third call then brings "last".
  result.reset();
  for (int calls = 2; calls <= 3 && !result; ++calls) {
    ASSERT_TRUE(ready.WaitFor(calls));
    result = worker.TakeResult();
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(result->fill.rows[0].name, "last");
}

}  // namespace
}  // namespace tarvix
