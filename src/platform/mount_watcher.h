#pragma once
// Notices mounts appearing and disappearing while the program runs, without a timer: a thread of its
// own blocks in poll() on the mount table, which the kernel marks with POLLPRI whenever it changes.
#include <functional>
#include <string>
#include <thread>

namespace tarvix {

class MountWatcher {
 public:
  // Called after each change of the mount table, on the watcher's own thread, never on the thread
  // that started it; calls never overlap. It must return at once, must not block and must not
  // throw: hand the news to the thread that acts on it (for a window, CallAfter) and read the
  // mount table there. It must not stop or destroy the watcher. Changes that come close together
  // may arrive as one call, and a call may bring a change that concerns no card, so the receiver
  // compares card lists.
  using ChangeHandler = std::function<void()>;

  explicit MountWatcher(std::string mount_table = "/proc/self/mountinfo");
  ~MountWatcher();
  MountWatcher(const MountWatcher&) = delete;
  MountWatcher& operator=(const MountWatcher&) = delete;

  // Opens the table and starts the thread; false when the table cannot be opened, the thread
  // cannot start, or the watcher already runs.
  bool Start(ChangeHandler on_change);
  // Wakes the thread and waits until it has ended; no handler call begins or runs after it
  // returns. Does nothing when the watcher does not run. Never call it from the handler.
  void Stop();
  // Makes the thread treat the table as changed now, through the same poll that waits for the
  // kernel: for a table that never signals (a regular file, as in tests) and for changes the
  // program made itself. Does nothing when the watcher does not run.
  void NotifyChanged();
  bool IsRunning() const { return thread_.joinable(); }

 private:
  void Run();
  void CloseAll();

  std::string table_path_;
  ChangeHandler on_change_;
  int table_fd_ = -1;
  int stop_fd_ = -1;    // eventfd: the thread is to end
  int notify_fd_ = -1;  // eventfd: a change to report
  std::thread thread_;
};

}  // namespace tarvix
