#include "drive/card_drives.h"

#include "library/folder_walk.h"
#include "platform/ts_timestamps.h"

namespace tarvix {
namespace {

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
  return CardRecording{path, expected, *start, std::nullopt};
}

}  // namespace

std::vector<CardRecording> ReadCardRecordings(const std::string& card_root, const std::atomic<bool>* cancel) {
  std::vector<CardRecording> recordings;
  for (const std::string& path : FilesBelow(JoinPathParts(card_root, kRecFolder), HiddenFiles::Excluded))
    if (auto recording = RecordingAt(path, RecordingKind::Rec)) recordings.push_back(std::move(*recording));
  const std::string event_folder = JoinPathParts(card_root, kEventFolder);
  for (const std::string& name : FileNamesIn(event_folder, HiddenFiles::Excluded))
    if (auto recording = RecordingAt(JoinPathParts(event_folder, name), RecordingKind::Event))
      recordings.push_back(std::move(*recording));
  for (CardRecording& recording : recordings) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return {};
    recording.length_ms = RecordingLengthMs(recording.path);
  }
  return recordings;
}

DriveGrouping ReadCardDrives(const std::string& card_root, const std::atomic<bool>* cancel) {
  return GroupDrives(ReadCardRecordings(card_root, cancel));
}

}  // namespace tarvix
