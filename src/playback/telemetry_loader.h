#pragma once
// Reads the telemetry of the recording just opened on a thread of its own, so that opening a recording never
// waits for its file: a read of a large recording from a card takes seconds.
#include <atomic>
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
  // Reads one recording; returns early (with anything) once `cancel` is set.
  using ReadFunction = std::function<TelemetryTrack(const std::string& path, const std::atomic<bool>& cancel)>;
  // Called on the loader's thread with the request's number and what was read; never for a cancelled request.
  using DoneFunction = std::function<void(std::uint64_t request, std::shared_ptr<const TelemetryTrack> track)>;

  TelemetryLoader(ReadFunction read, DoneFunction done);
  // Cancels the read in progress and waits for the thread (at most one block of a read).
  ~TelemetryLoader();
  TelemetryLoader(const TelemetryLoader&) = delete;
  TelemetryLoader& operator=(const TelemetryLoader&) = delete;

  // Cancels whatever is being read or waits to be read, and reads `path` next. Never waits for a read.
  void Load(std::uint64_t request, std::string path);
  // Cancels whatever is being read or waits to be read. Never waits for a read.
  void Cancel();

  // The read the program uses: the telemetry reader, cancelled between blocks.
  static TelemetryTrack ReadRecording(const std::string& path, const std::atomic<bool>& cancel);

 private:
  struct Job {
    std::uint64_t request = 0;
    std::string path;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  void Run();
  void CancelLocked();

  ReadFunction read_;
  DoneFunction done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> pending_;
  std::shared_ptr<std::atomic<bool>> running_cancel_;  // the job being read, if any
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tarvix
