/*
 * Holds the current card's drives as an unchanging snapshot and replaces it as a background worker
 * learns more. Use decides whether a worker is needed; the worker groups the card, then measures
 * the drives one by one if asked to, and hands its results to Publish, which swaps in a changed
 * copy and calls the listeners. mutex_ guards the snapshot, the wish to measure and the worker's
 * state. One worker runs at a time, since the old one is joined before another starts.
 */
#include "drive/drive_catalog.h"

#include <utility>

#include "drive/card_drives.h"

namespace tarvix {

// Shared by the worker and the thread that stops it; the root is a copy, so the worker need not
// read root_.
struct DriveCatalog::Job {
  std::string root;
  bool group = true;
  std::atomic<bool> cancel{false};
};

bool SameDrive(const Drive& a, const Drive& b) {
  if (a.parts.size() != b.parts.size()) return false;
  for (std::size_t i = 0; i < a.parts.size(); ++i)
    if (a.parts[i].path != b.parts[i].path) return false;
  return true;
}

std::optional<std::size_t> DriveCatalog::Contents::IndexOf(const Drive& drive) const {
  if (drive.parts.empty()) return std::nullopt;
  // Only the first recording is compared, so a drive that gained recordings at its end is still
  // found.
  for (std::size_t i = 0; i < drives.size(); ++i)
    if (drives[i].drive->parts.front().path == drive.parts.front().path) return i;
  return std::nullopt;
}

DriveCatalog::DriveCatalog() : contents_(std::make_shared<Contents>()) {}

DriveCatalog::~DriveCatalog() { StopWorker(); }

std::shared_ptr<const DriveCatalog::Contents> DriveCatalog::Get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contents_;
}

int DriveCatalog::Listen(Listener listener) {
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  listeners_[++next_token_] = std::move(listener);
  return next_token_;
}

void DriveCatalog::StopListening(int token) {
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  listeners_.erase(token);
}

// Takes effect from the next drive whose track is handed over, as MeasureDrives copies the
// listener for each one.
void DriveCatalog::SetTrackListener(TrackListener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  track_listener_ = std::move(listener);
}

void DriveCatalog::Use(const std::string& card_root, bool measure, bool regroup) {
  bool start = false, group = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (card_root != root_ || regroup) {
      start = group = true;
    } else if (measure && !measure_wanted_) {
      // The worker looks at the wish before it ends, under this lock: one that ended must be started again.
      start = worker_done_;
    }
    // The wish outlasts a regroup of the same card, so the new worker measures without being asked
    // again.
    if (measure) measure_wanted_ = true;
  }
  if (!start) return;
  // The old worker must have ended before the contents are swapped, or it could publish the old
  // card's drives into them.
  StopWorker();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (card_root != root_) {
      auto empty = std::make_shared<Contents>();
      empty->card_root = card_root;
      empty->revision = contents_->revision + 1;
      contents_ = std::move(empty);
      // A new card starts with this call's wish alone, not one left from the card before.
      measure_wanted_ = measure;
    }
    root_ = card_root;
  }
  // Without a card there is nothing to wait for, so the contents count as grouped at once; the
  // listeners run on the calling thread here.
  if (card_root.empty()) {
    Publish([](Contents& contents) { contents.grouped = true; });
    return;
  }
  StartWorker(group);
}

void DriveCatalog::StartWorker(bool group) {
  auto job = std::make_shared<Job>();
  job->root = root_;
  job->group = group;
  {
    // Set before the thread starts, or the `true` of a worker that ends quickly could be
    // overwritten.
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    worker_done_ = false;
  }
  worker_ = std::thread([this, job] { Run(job); });
}

void DriveCatalog::StopWorker() {
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job = job_;
  }
  if (job) job->cancel = true;
  // Joined without holding mutex_: the worker takes it to publish and to finish, so holding it
  // would deadlock.
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  worker_done_ = true;
}

void DriveCatalog::Run(std::shared_ptr<Job> job) {
  if (job->group) Group(*job);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The check and the mark share one lock; otherwise Use could set the wish in between, see a
    // worker still running and start none.
    if (job->cancel || !measure_wanted_) {
      worker_done_ = true;
      return;
    }
  }
  MeasureDrives(*job);
  std::lock_guard<std::mutex> lock(mutex_);
  worker_done_ = true;
}

void DriveCatalog::Group(Job& job) {
  DriveGrouping grouping = ReadCardDrives(job.root, &job.cancel);
  // A cancelled read gives an empty grouping, which would wipe the drives if published.
  if (job.cancel) return;
  Publish([&](Contents& contents) {
    // Drives that are still the same keep what was measured of them.
    std::vector<Entry> known = std::move(contents.drives);
    contents.drives.clear();
    for (Drive& drive : grouping.drives) {
      Entry entry{std::make_shared<const Drive>(std::move(drive)), std::nullopt};
      for (const Entry& old : known) {
        // Takes over the old entry whole, so the lengths read while measuring are kept along with
        // the figures.
        if (old.figures && SameDrive(*old.drive, *entry.drive)) entry = old;
      }
      contents.drives.push_back(std::move(entry));
    }
    contents.loose_events = std::move(grouping.loose_events);
    contents.grouped = true;
  });
}

void DriveCatalog::MeasureDrives(Job& job) {
  for (std::size_t i = 0;; ++i) {
    std::shared_ptr<const Drive> drive;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (i >= contents_->drives.size()) return;
      if (contents_->drives[i].figures) continue;
      drive = contents_->drives[i].drive;
    }
    // Snapshots already handed out share the drive, so the work is done on a copy.
    Drive measured = *drive;
    const std::vector<DriveSample> track = ReadDriveTrack(measured, &job.cancel);
    if (job.cancel) return;
    const DriveFigures figures = MeasureDrive(measured, track);
    TrackListener tell;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Copied so that the call is made without mutex_ and the listener can use Get.
      tell = track_listener_;
    }
    if (tell) tell(measured, track);
    auto published = std::make_shared<const Drive>(std::move(measured));
    Publish([&](Contents& contents) {
      // Figures are stored only if the slot still holds the drive they were measured from.
      if (i < contents.drives.size() && contents.drives[i].drive == drive)
        contents.drives[i] = Entry{published, figures};
    });
  }
}

void DriveCatalog::Publish(const std::function<void(Contents&)>& change) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Readers keep the snapshot they hold, as only the copy is changed. `change` runs under
    // mutex_, so it must not call Get.
    auto next = std::make_shared<Contents>(*contents_);
    change(*next);
    ++next->revision;
    contents_ = std::move(next);
  }
  // Under their own lock, so that a listener that stopped listening is never called after.
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  // mutex_ is free again, so listeners can call Get, but they must not call Listen or
  // StopListening, which need the lock held here.
  for (const auto& [token, listener] : listeners_) listener();
}

}  // namespace tarvix
