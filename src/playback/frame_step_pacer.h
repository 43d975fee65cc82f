#pragma once
// Takes a media player's frame steps one at a time on a thread of its own. The media library drops a step asked
// for while it still reads for the one before, so steps are spaced out; after a seek they wait until the player
// has read enough to show the picture it landed on, and until it will step from there; the first step after a
// seek is spent on that picture (the library takes one step to show it). Asked for in a row, every step is taken.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvix {

struct FrameStepTiming {
  // Least time between two steps.
  std::chrono::milliseconds gap{120};
  // Steps after a seek wait this long at most for the player to report that it has read enough.
  std::chrono::milliseconds settle_limit{1500};
  // Once it has, steps wait this long more: a seek can land on the key frame after the time asked for, and steps
  // asked for within about the gap between the two were lost. Key frames come at least once a second on cameras.
  std::chrono::milliseconds landing{1200};
};

class FrameStepPacer {
 public:
  using Step = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  using Timing = FrameStepTiming;

  // `step` asks the player for its next picture; it runs on the pacer's thread.
  explicit FrameStepPacer(Step step, Timing timing = Timing());
  // Drops the steps not taken and joins the thread.
  ~FrameStepPacer();
  FrameStepPacer(const FrameStepPacer&) = delete;
  FrameStepPacer& operator=(const FrameStepPacer&) = delete;

  // One step more.
  void Add();
  // The player was sought: the steps not yet taken are dropped, later ones wait until it has read enough.
  void Sought();
  // How full the player's read-ahead is, in per cent, as it reports after a seek. A full one after a lower one
  // (so that a report from before the seek does not count) lets the steps go on.
  void Reading(double percent);
  // Drops the steps not taken and waits for one being taken.
  void Drop();
  // Steps are waiting or being taken.
  bool Busy() const;

 private:
  void Run();
  bool StepDue(Clock::time_point now) const;
  Clock::time_point NextChance() const;

  Step step_;
  const Timing timing_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int pending_ = 0;
  bool spend_first_ = false;  // the first step after a seek shows the picture landed on
  bool settling_ = false;     // a seek was made and the player has not read enough yet
  bool saw_low_level_ = false;
  Clock::time_point sought_at_{};
  Clock::time_point last_step_{};
  Clock::time_point steps_wait_until_{};  // steps after a seek wait until then
  bool stepping_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tarvix
