#include "drive/card_drives.h"

#include <algorithm>
#include <thread>

#include "library/folder_walk.h"
#include "platform/ts_timestamps.h"

namespace tarvix {
namespace {

// Reading a length is a wait for the storage: a few reads at once keep a disk or a card reader's queue filled.
constexpr unsigned kLengthReaders = 8;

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

void ReadLengths(std::vector<CardRecording>& recordings, const std::vector<std::size_t>& which,
                 const std::atomic<bool>* cancel) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < which.size();) {
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return;
      CardRecording& recording = recordings[which[k]];
      recording.length_ms = RecordingLengthMs(recording.path);
      recording.length_read = true;
    }
  };
  std::vector<std::thread> readers;
  const auto count = std::min<std::size_t>(kLengthReaders, which.size() / 4);
  for (std::size_t i = 1; i < count; ++i) readers.emplace_back(work);
  work();
  for (std::thread& reader : readers) reader.join();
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
  ReadLengths(recordings, RecordingsWhoseLengthDecides(recordings), cancel);
  if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return {};
  return GroupDrives(std::move(recordings), RecordingLengthMs);
}

}  // namespace tarvix
