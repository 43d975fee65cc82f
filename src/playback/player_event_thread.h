#pragma once
// Hands a media player's events from the media library's threads to a thread of our own, where the
// program's callback runs. The library sends an event while holding its own locks, so a callback that
// runs there and calls back into the same player deadlocks against a stop or a media change on
// another thread; from this thread it can call any player operation.
#include <vlc/vlc.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvix {

class PlayerEventThread {
 public:
  using Handler = std::function<void(const libvlc_event_t&)>;

  explicit PlayerEventThread(Handler handler);
  // Finishes the event being handled, drops the rest and joins the thread.
  ~PlayerEventThread();
  PlayerEventThread(const PlayerEventThread&) = delete;
  PlayerEventThread& operator=(const PlayerEventThread&) = delete;

  // Queues a copy of the event; called on the library's threads and never waits for the handler.
  // A time change right behind another one replaces it: the handler only needs the latest.
  void Push(const libvlc_event_t& event);

  // Drops the events not yet handled and waits until the one being handled is done, so that nothing
  // that happened before the call reaches the handler afterwards. From the handler itself it only drops.
  void Flush();

 private:
  void Run();

  Handler handler_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<libvlc_event_t> pending_;
  bool handling_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tarvix
