#include "drive/card_drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <thread>

#include "library/folder_walk.h"
#include "platform/ts_timestamps.h"

namespace tarvix {
namespace {

// Reading a length is a wait for the storage: a few reads at once keep a disk or a card reader's queue filled.
constexpr unsigned kLengthReaders = 8;
// A recording whose next one starts at most this much too late to join it whatever its length (a camera whose names
// run a second late, say) is shown to last long enough by its size where it can be; the others' lengths are read.
constexpr std::int64_t kShortfallFromSizeMs = 30 * 1000;
// What a file must hold for the time it must last: twice what the card's fastest recording read writes in it.
constexpr double kSizeMargin = 2.0;

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A recording of the kind expected in its folder, with a start time in its name.
std::optional<CardRecording> RecordingAt(const std::string& path, RecordingKind expected) {
  const std::string_view name = LastComponent(path);
  if (KindOfPath(name) != expected || FileTypeOfName(name) != FileType::Ts || !IsRecordingFileName(name))
    return std::nullopt;
  const std::optional<RecordingClock> start = RecordingStartOf(name);
  if (!start) return std::nullopt;
  return CardRecording{path, expected, *start, std::nullopt, false};
}

// Runs `work(k)` for k in [0, count) on up to kLengthReaders threads, in batches of `batch`.
template <typename Work>
void InParallel(std::size_t count, std::size_t batch, const std::atomic<bool>* cancel, Work work) {
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t first; (first = next.fetch_add(batch)) < count;) {
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return;
      work(first, std::min(count, first + batch));
    }
  };
  std::vector<std::thread> threads;
  const auto count_of_threads = std::min<std::size_t>(kLengthReaders, (count + batch - 1) / batch);
  for (std::size_t i = 1; i < count_of_threads; ++i) threads.emplace_back(run);
  run();
  for (std::thread& thread : threads) thread.join();
}

void ReadLengths(std::vector<CardRecording>& recordings, const std::vector<std::size_t>& which,
                 const std::atomic<bool>* cancel) {
  // Each batch's reads are asked of the storage all at once (RecordingLengthsMs): batches as large as spreading the
  // work over the readers gives, so that every read is on its way from the start.
  const std::size_t batch = std::clamp<std::size_t>((which.size() + kLengthReaders - 1) / kLengthReaders, 16, 256);
  InParallel(which.size(), batch, cancel, [&](std::size_t first, std::size_t end) {
    std::vector<std::string> paths;
    for (std::size_t k = first; k < end; ++k) paths.push_back(recordings[which[k]].path);
    const std::vector<std::optional<std::int32_t>> lengths = RecordingLengthsMs(paths);
    for (std::size_t k = first; k < end; ++k) {
      CardRecording& recording = recordings[which[k]];
      recording.length_ms = lengths[k - first];
      recording.length_read = true;
    }
  });
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

// For each continuous recording, how much later than a minute after its start the next one starts (at most 0:
// it joins whatever its length); none for the last.
std::vector<std::optional<std::int64_t>> ShortfallsToNext(const std::vector<CardRecording>& recordings) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < recordings.size(); ++i)
    if (recordings[i].kind == RecordingKind::Rec) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::int64_t sa = ClockSeconds(recordings[a].start), sb = ClockSeconds(recordings[b].start);
    return sa != sb ? sa < sb : recordings[a].path < recordings[b].path;
  });
  std::vector<std::optional<std::int64_t>> shortfalls(recordings.size());
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    const std::int64_t gap_ms =
        (ClockSeconds(recordings[order[k + 1]].start) - ClockSeconds(recordings[order[k]].start)) * 1000;
    shortfalls[order[k]] = gap_ms - kDriveJoinGapMs;
  }
  return shortfalls;
}

// The most bytes per millisecond among the recordings whose length was read; 0 when none tells.
double FastestRate(const std::vector<CardRecording>& recordings, const std::vector<std::size_t>& read) {
  double fastest = 0;
  for (std::size_t i : read) {
    const CardRecording& recording = recordings[i];
    if (!recording.length_ms || *recording.length_ms <= 0) continue;
    if (const std::optional<std::uint64_t> size = FileSize(recording.path))
      fastest = std::max(fastest, static_cast<double>(*size) / *recording.length_ms);
  }
  return fastest;
}

// Gives each recording of `candidates` the least length its size shows (what the fastest recording read writes in
// that time, with a margin) where that is enough to join the next one; returns the others, whose lengths are read.
std::vector<std::size_t> LastingFromSize(std::vector<CardRecording>& recordings,
                                         const std::vector<std::size_t>& candidates,
                                         const std::vector<std::optional<std::int64_t>>& shortfalls, double rate,
                                         const std::atomic<bool>* cancel) {
  if (rate <= 0) return candidates;
  std::vector<char> shown(candidates.size(), 0);
  InParallel(candidates.size(), 256, cancel, [&](std::size_t first, std::size_t end) {
    for (std::size_t k = first; k < end; ++k) {
      CardRecording& recording = recordings[candidates[k]];
      const std::optional<std::uint64_t> size = FileSize(recording.path);
      if (!size) continue;
      const double least_ms = static_cast<double>(*size) / (rate * kSizeMargin);
      if (least_ms < static_cast<double>(*shortfalls[candidates[k]])) continue;
      recording.lasts_at_least_ms =
          static_cast<std::int32_t>(std::min<double>(least_ms, std::numeric_limits<std::int32_t>::max()));
      shown[k] = 1;
    }
  });
  std::vector<std::size_t> unshown;
  for (std::size_t k = 0; k < candidates.size(); ++k)
    if (!shown[k]) unshown.push_back(candidates[k]);
  return unshown;
}

}  // namespace

std::vector<CardRecording> ReadCardRecordings(const std::string& card_root) {
  std::vector<CardRecording> recordings;
  for (const std::string& path : FilesBelow(JoinPathParts(card_root, kRecFolder), HiddenFiles::Excluded))
    if (auto recording = RecordingAt(path, RecordingKind::Rec)) recordings.push_back(std::move(*recording));
  const std::string event_folder = JoinPathParts(card_root, kEventFolder);
  for (const std::string& name : FileNamesIn(event_folder, HiddenFiles::Excluded))
    if (auto recording = RecordingAt(JoinPathParts(event_folder, name), RecordingKind::Event))
      recordings.push_back(std::move(*recording));
  return recordings;
}

DriveGrouping ReadCardDrives(const std::string& card_root, const std::atomic<bool>* cancel) {
  std::vector<CardRecording> recordings = ReadCardRecordings(card_root);
  const std::vector<std::optional<std::int64_t>> shortfalls = ShortfallsToNext(recordings);
  // The lengths that decide: the drives' ends first (their next recording starts far too late for any length
  // to matter short of reading it), which also tell how many bytes the camera writes in a millisecond; then those
  // whose next one starts only a little late, of which most are shown long enough by their size alone.
  std::vector<std::size_t> read_first, near_misses;
  for (std::size_t i : RecordingsWhoseLengthDecides(recordings)) {
    const bool near_miss = shortfalls[i] && *shortfalls[i] <= kShortfallFromSizeMs;
    (near_miss ? near_misses : read_first).push_back(i);
  }
  ReadLengths(recordings, read_first, cancel);
  const double rate = FastestRate(recordings, read_first);
  ReadLengths(recordings, LastingFromSize(recordings, near_misses, shortfalls, rate, cancel), cancel);
  if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return {};
  return GroupDrives(std::move(recordings), RecordingLengthMs);
}

}  // namespace tarvix
