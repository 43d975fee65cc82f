#pragma once
// Reads the telemetry of the recording just opened on a thread of its own, so that opening a recording never
// waits for its file: a read of a large recording from a card takes seconds.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "telemetry/telemetry_reader.h"

namespace tarvix {

class TelemetryLoader {
 public:
  // Reads one recording; returns early (with anything) once `cancel` is set. It may tell `progress` what it has
  // read so far, now and then.
  using ReadFunction = std::function<TelemetryTrack(const std::string& path, const std::atomic<bool>& cancel,
                                                    const TelemetryProgress& progress)>;
  // Called on the loader's thread with the request's number and what was read; never for a cancelled request.
  using DoneFunction = std::function<void(std::uint64_t request, std::shared_ptr<const TelemetryTrack> track)>;
  // Called on the loader's thread while a read goes on: what was read so far and the share of the file read.
  using ProgressFunction =
      std::function<void(std::uint64_t request, std::shared_ptr<const TelemetryTrack> so_far, double share_read)>;

  // A read asked for waits until its owner starts it, or `hold` at most: the players' first pictures come first,
  // and a read that takes a processor or the disk while they start makes them late.
  TelemetryLoader(ReadFunction read, DoneFunction done,
                  std::chrono::milliseconds hold = std::chrono::milliseconds(0), ProgressFunction progress = {});
  // Cancels the read in progress and waits for the thread (at most one block of a read).
  ~TelemetryLoader();
  TelemetryLoader(const TelemetryLoader&) = delete;
  TelemetryLoader& operator=(const TelemetryLoader&) = delete;

  // Cancels whatever is being read or waits to be read, and reads `path` next, once started or held long enough.
  // Never waits for a read.
  void Load(std::uint64_t request, std::string path);
  // The read of `request` need not wait any longer; nothing when that request is not waiting.
  void Start(std::uint64_t request);
  // Cancels whatever is being read or waits to be read. Never waits for a read.
  void Cancel();

  // The read the program uses: the telemetry reader, cancelled between blocks.
  static TelemetryTrack ReadRecording(const std::string& path, const std::atomic<bool>& cancel,
                                      const TelemetryProgress& progress);

 private:
  struct Job {
    std::uint64_t request = 0;
    std::string path;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::chrono::steady_clock::time_point held_until;
    bool started = false;
  };
  bool PendingMayStartLocked() const;
  void Run();
  void CancelLocked();

  ReadFunction read_;
  DoneFunction done_;
  ProgressFunction progress_;
  const std::chrono::milliseconds hold_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> pending_;
  std::shared_ptr<std::atomic<bool>> running_cancel_;  // the job being read, if any
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tarvix
