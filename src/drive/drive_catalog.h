#pragma once
// The drives of the card, kept in one place for every view that shows them (the drive list, incidents, clips):
// grouped off the GUI thread, then measured drive by drive (distance, top speed) from their telemetry in the
// background, each drive's figures published as soon as they are known.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drive/drive.h"
#include "drive/drive_track.h"

namespace tarvix {

class DriveCatalog {
 public:
  struct Entry {
    // Replaced by a copy with its lengths read once the drive was measured; compare drives with SameDrive.
    std::shared_ptr<const Drive> drive;
    std::optional<DriveFigures> figures;  // none until measured
  };
  // What is known of the card's drives at one moment; never changed once handed out.
  struct Contents {
    std::string card_root;
    bool grouped = false;  // false while the card is still being grouped
    std::vector<Entry> drives;  // in time order
    std::vector<CardRecording> loose_events;
    std::uint64_t revision = 0;  // grows with every change
    // The entry of the drive that starts with the same recording, if any.
    std::optional<std::size_t> IndexOf(const Drive& drive) const;
  };
  // Told on the catalog's own thread after each change; it should only hand the news over to its own thread.
  using Listener = std::function<void()>;
  // Told on the catalog's thread with each drive's whole track as it is measured, so that a view that needs the
  // samples (incident detection) does not read the card a second time.
  using TrackListener = std::function<void(const Drive& drive, const std::vector<DriveSample>& track)>;

  DriveCatalog();
  // Stops the work in progress and waits for it.
  ~DriveCatalog();
  DriveCatalog(const DriveCatalog&) = delete;
  DriveCatalog& operator=(const DriveCatalog&) = delete;

  // From one thread (the GUI thread). Groups the card at `card_root` unless it is the card held (an empty root empties the catalog); with
  // `regroup` the card held is grouped again (recordings may have come or gone), keeping the figures of drives
  // that did not change. With `measure` the drives without figures are then measured, in time order.
  void Use(const std::string& card_root, bool measure, bool regroup = false);
  std::shared_ptr<const Contents> Get() const;

  int Listen(Listener listener);
  // Once it returns, the listener is not called again (a call in progress is waited for).
  void StopListening(int token);
  void SetTrackListener(TrackListener listener);

 private:
  struct Job;
  void StartWorker(bool group);
  void StopWorker();
  void Run(std::shared_ptr<Job> job);
  void Group(Job& job);
  void MeasureDrives(Job& job);
  // Publishes a changed copy of the contents and tells the listeners.
  void Publish(const std::function<void(Contents&)>& change);

  mutable std::mutex mutex_;
  std::shared_ptr<const Contents> contents_;
  std::mutex listeners_mutex_;
  std::map<int, Listener> listeners_;
  int next_token_ = 0;
  TrackListener track_listener_;
  std::string root_;
  bool measure_wanted_ = false;
  bool worker_done_ = true;
  std::shared_ptr<Job> job_;
  std::thread worker_;
};

// Whether two drives are the same drive of the card: the same recordings, whatever is known of their lengths.
bool SameDrive(const Drive& a, const Drive& b);

}  // namespace tarvix
