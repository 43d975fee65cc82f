/*
 * Translates between a drive's time and the recordings it is made of. DriveOfRecordings joins
 * named files into one Drive, and SetDriveSpan cuts a span of such a drive into pieces, each in
 * its own recording's time. Both return an empty text on success, and on a message they leave the
 * request or drive they were given unchanged.
 */
#include "clip/clip_span.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "language/text_catalog.h"
#include "library/recording_name.h"
#include "library/recording_time.h"
#include "platform/ts_timestamps.h"

namespace tarvix {

namespace {

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string SetDriveSpan(ClipRequest& request, const Drive& drive, std::int64_t from_drive_ms,
                         std::int64_t to_drive_ms) {
  if (to_drive_ms <= from_drive_ms) return Tr("The clip must end after it starts.");
  const std::optional<DrivePlace> first = PlaceInDriveOrNext(drive, std::max<std::int64_t>(from_drive_ms, 0));
  // The last recording that begins before the span's end.
  std::size_t last = 0;
  while (last + 1 < drive.parts.size() && drive.parts[last + 1].offset_ms < to_drive_ms) ++last;
  // Three spans hold nothing: one with no recording at or after its start, one lying in a gap
  // between recordings, and one ending before the first recording begins. The loop above never
  // tests part 0, hence the last condition. `first` is checked before parts[last] is read.
  if (!first || first->part > last || drive.parts[last].offset_ms >= to_drive_ms)
    return FillText(Tr("The clip (%s to %s of the drive) holds no recording: the drive is %s long."),
                    {ClipTimeText(from_drive_ms), ClipTimeText(to_drive_ms), ClipTimeText(drive.DurationMs())});

  std::vector<ClipPiece> pieces;
  // With recordings of 60 s at 0, 60000 and 120000, the span 50000 to 130000 gives 50000 to the
  // end, the whole second recording, and 0 to 10000 of the third.
  for (std::size_t i = first->part; i <= last; ++i) {
    const DrivePart& part = drive.parts[i];
    ClipPiece piece{part.path, FileNameOf(part.path), i == first->part ? first->time_ms : 0, kClipToEnd};
    // A span reaching the last recording's end or beyond keeps kClipToEnd, so no frame is lost to
    // a rounded length.
    if (i == last && to_drive_ms < part.EndMs()) piece.to_ms = to_drive_ms - part.offset_ms;
    pieces.push_back(std::move(piece));
  }
  // There is at least one piece here, since first->part is at most `last`.
  request.input_path = pieces.front().input_path;
  request.recording_name = pieces.front().recording_name;
  request.from_ms = pieces.front().from_ms;
  request.to_ms = pieces.front().to_ms;
  request.following.assign(pieces.begin() + 1, pieces.end());
  return {};
}

std::string DriveOfRecordings(const std::vector<std::string>& paths, Drive* drive) {
  std::vector<CardRecording> recordings;
  std::set<std::pair<dev_t, ino_t>> files;
  for (const std::string& path : paths) {
    const std::optional<RecordingClock> start = RecordingStartOf(FileNameOf(path));
    if (!start)
      return "The name of " + path + " carries no start time: recordings are joined by the times in their names.";
    struct stat info {};
    // Compares device and inode rather than the text, so one file reached by two spellings or
    // through a link counts as given twice.
    if (stat(path.c_str(), &info) == 0 && !files.insert({info.st_dev, info.st_ino}).second)
      return "The recording " + path + " is given twice.";
    // Whatever its kind, a recording given joins by its time.
    recordings.push_back(CardRecording{path, RecordingKind::Rec, *start, std::nullopt, false});
  }
  DriveGrouping grouping = GroupDrives(std::move(recordings), RecordingLengthMs);
  if (!grouping.unreadable.empty())
    return "The recording " + grouping.unreadable.front().path + " cannot be read as a camera recording.";
  // Only the first two drives are named, even when the recordings fall into more.
  if (grouping.drives.size() != 1) {
    const Drive& before = grouping.drives.at(0);
    const Drive& after = grouping.drives.at(1);
    return "The recording " + after.parts.front().path + " does not follow " + before.parts.back().path +
           ": it starts more than a minute after that one ends, so they are not one drive.";
  }
  // No check follows, so `*drive` is written only once the recordings are known to form a single
  // drive.
  ReadUnknownLengths(grouping.drives.front(), RecordingLengthMs);
  *drive = std::move(grouping.drives.front());
  return {};
}

}  // namespace tarvix
