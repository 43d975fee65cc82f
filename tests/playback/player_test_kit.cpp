/*
 * Lets a test wait for libvlc events and check the snapshots a player wrote. Events are counted
 * under a mutex in the player's callback, and a waiting test sleeps on the condition variable
 * until the count it wants is reached. Snapshots are judged from the file alone: the size comes
 * from the PNG header, the colour from the picture scaled to one pixel. A file that cannot be read
 * gives the default values of its result type.
 */
#include "playback/player_test_kit.h"

#include <cstdio>
#include <fstream>

#include "telemetry/maker_recordings.h"

namespace tarvix::test {

void EventLog::Callback(const libvlc_event_t* event, void* log) {
  auto* self = static_cast<EventLog*>(log);
  // The hook runs before the event is counted and outside the lock, so it may call Count itself,
  // and a test woken by WaitFor knows the hook has finished for that event.
  if (self->also_) self->also_(*event);
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    ++self->counts_[event->type];
  }
  self->arrived_.notify_all();
}

int EventLog::Count(libvlc_event_type_t type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = counts_.find(type);
  return found == counts_.end() ? 0 : found->second;
}

bool EventLog::WaitFor(libvlc_event_type_t type, int count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Counts run from the log's creation, so events that came before this call satisfy it at once.
  return arrived_.wait_for(lock, timeout, [&] { return counts_[type] >= count; });
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

PngSize ReadPngSize(const std::filesystem::path& path) {
  unsigned char head[24] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // IHDR has to be the first chunk: its type stands at bytes 12 to 15, after the 8-byte signature
  // and a 4-byte length, which puts the width at 16 and the height at 20.
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || std::string(head + 12, head + 16) != "IHDR")
    return {};
  auto big_endian = [&](int at) {
    return unsigned(head[at]) << 24 | unsigned(head[at + 1]) << 16 | unsigned(head[at + 2]) << 8 | head[at + 3];
  };
  return {big_endian(16), big_endian(20)};
}

Rgb MeanColour(const std::filesystem::path& path) {
  const RunResult scaled = RunProgram({"convert", path.string(), "-scale", "1x1!", "-depth", "8", "txt:-"});
  Rgb colour;
  // "0,0: (200,40,60)  #C8283C  srgb(200,40,60)"
  const auto open = scaled.out.find("0,0: (");
  // The order matters: the offset is added to the text only once it is known to be found.
  if (scaled.status != 0 || open == std::string::npos ||
      std::sscanf(scaled.out.c_str() + open, "0,0: (%d,%d,%d", &colour.r, &colour.g, &colour.b) != 3)
    return {};
  return colour;
}

}  // namespace tarvix::test
