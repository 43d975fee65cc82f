#pragma once
// A long export (a recording's copy, an evidence clip) run on a worker thread of its own, reporting its progress
// and stopping when asked, with what it reports back. No windows here: a progress window follows the job.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tarvix {

enum class ClipOutcome { kDone, kCancelled, kFailed };

// How an export ended.
struct ClipResult {
  ClipOutcome outcome = ClipOutcome::kFailed;
  std::string message;             // for the user when it failed: what went wrong, in a sentence
  std::vector<std::string> files;  // written, the main one first; empty unless done
};

// Called on the exporting thread, a few times a second and once at the end: the share done (0 to 1) and the
// estimated seconds left (negative while there is no estimate yet).
using ClipProgressCallback = std::function<void(double fraction, double seconds_left)>;

// The export itself: runs on the calling thread, tells `progress` (may be empty), and ends with kCancelled soon after
// `cancel` is set, leaving nothing behind.
using ExportWork = std::function<ClipResult(const ClipProgressCallback& progress, const std::atomic<bool>& cancel)>;

// Turns shares done into progress calls, at most ten a second, with an estimate of the time left.
class ProgressReport {
 public:
  explicit ProgressReport(const ClipProgressCallback& callback);
  void Update(double fraction);
  void Done();

 private:
  using Clock = std::chrono::steady_clock;
  const ClipProgressCallback& callback_;
  Clock::time_point start_;
  Clock::time_point last_{};
};

// One export on a worker thread of its own.
class ExportJob {
 public:
  using DoneCallback = std::function<void(const ClipResult& result)>;

  // Starts at once. `progress` and then `done` (either may be empty) are called on the worker thread; `done` is its
  // last act.
  ExportJob(ExportWork work, ClipProgressCallback progress, DoneCallback done);
  // Cancels an export still running and waits for it.
  virtual ~ExportJob();
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  // Asks the export to stop soon; any thread.
  void Cancel() { cancel_ = true; }
  bool Finished() const { return finished_; }
  // Waits for the end and gives the result; call from the thread that made the job.
  const ClipResult& Wait();

 private:
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  ClipResult result_;
  std::thread worker_;
};

}  // namespace tarvix
