#pragma once
// What the playback tests share: a record of the events a player's callback received, and reading
// back the snapshots a player wrote.
#include <vlc/vlc.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace tarvix::test {

// Counts the events delivered to a player's callback. Declare it before the player, so that the
// player and its event thread are gone first.
class EventLog {
 public:
  using Hook = std::function<void(const libvlc_event_t&)>;

  static void Callback(const libvlc_event_t* event, void* log);
  // Runs inside the callback for every event; set it before the log is attached to a player.
  void SetHook(Hook also) { also_ = std::move(also); }

  int Count(libvlc_event_type_t type) const;
  // Waits until `type` has arrived `count` times; false when the time runs out.
  bool WaitFor(libvlc_event_type_t type, int count, std::chrono::milliseconds timeout);

 private:
  Hook also_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<libvlc_event_type_t, int> counts_;
};

// Polls `done` until it holds; false when the time runs out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

struct PngSize {
  unsigned width = 0;
  unsigned height = 0;
};
// The picture size from a PNG file's header; zeros when the file is not a PNG.
PngSize ReadPngSize(const std::filesystem::path& path);

struct Rgb {
  int r = -1, g = -1, b = -1;
};
// The mean colour of a picture file (ImageMagick scales it to one pixel); -1s when it cannot be read.
Rgb MeanColour(const std::filesystem::path& path);

}  // namespace tarvix::test
