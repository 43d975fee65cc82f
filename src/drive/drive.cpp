/*
 * Turns a card's recordings into drives and translates between a drive's time and a time within
 * one recording. GroupDrives sorts the recordings by start, passes the continuous ones through
 * DriveBuilder, closes the last drive and only then assigns the events, since that needs the
 * drives' ends. Lengths are read as late as possible, and a part left unread gets a provisional
 * one that ReadUnknownLengths can later replace. The place functions rely on the parts staying
 * sorted by offset.
 */
#include "drive/drive.h"

#include <algorithm>

namespace tarvix {
namespace {

std::int64_t StartMs(const RecordingClock& clock) { return ClockSeconds(clock) * 1000; }

DrivePart PartOf(const CardRecording& recording, const RecordingClock& drive_start) {
  // A length not read or not readable gives 0 with length_known false; Finish then puts a
  // provisional length in continuous parts, while events stay at 0.
  const bool known = recording.length_read && recording.length_ms.has_value();
  return {recording.path, recording.start, StartMs(recording.start) - StartMs(drive_start),
          known ? *recording.length_ms : 0, known};
}

bool EarlierStart(const CardRecording& a, const CardRecording& b) {
  // The path breaks ties, so GroupDrives sees the same neighbours as RecordingsWhoseLengthDecides.
  const std::int64_t sa = ClockSeconds(a.start), sb = ClockSeconds(b.start);
  return sa != sb ? sa < sb : a.path < b.path;
}

// The drive whose span holds the moment, if any (drives are in time order and do not overlap).
Drive* DriveHolding(std::vector<Drive>& drives, std::int64_t at_ms) {
  auto after = std::upper_bound(drives.begin(), drives.end(), at_ms,
                                [](std::int64_t t, const Drive& d) { return t < StartMs(d.start); });
  if (after == drives.begin()) return nullptr;
  Drive& drive = *(after - 1);
  // The candidate is the last drive starting at or before the moment. Its end counts as inside, so
  // an event starting exactly then still belongs to it.
  return at_ms <= StartMs(drive.start) + drive.DurationMs() ? &drive : nullptr;
}

}  // namespace

std::int64_t Drive::DurationMs() const {
  // The last part need not end last: parts at 0 lasting 60000 and at 59000 lasting 500 give 60000,
  // not 59500.
  std::int64_t end = 0;
  for (const DrivePart& part : parts) end = std::max(end, part.EndMs());
  return end;
}

namespace {

// The drive being gathered: its continuous recordings so far, the last one's length read only when it matters.
class DriveBuilder {
 public:
  DriveBuilder(DriveGrouping& grouping, const LengthReader& read) : grouping_(grouping), read_(read) {}

  // Recordings must come in EarlierStart order and stay where they are in memory, since parts_
  // keeps pointers to them.
  void Add(CardRecording& recording) {
    if (recording.length_read && !recording.length_ms) {  // known to be unreadable
      grouping_.unreadable.push_back(recording);
      return;
    }
    while (!parts_.empty()) {
      if (StartMs(recording.start) - StartMs(parts_.back()->start) <= kDriveJoinGapMs) break;  // joins, whatever
      // With the next start 75 s on and a least length of 20 s, the gap is at most 55 s, so no
      // read is needed.
      if (!parts_.back()->length_read &&
          StartMs(recording.start) - StartMs(parts_.back()->start) - parts_.back()->lasts_at_least_ms <=
              kDriveJoinGapMs)
        break;  // known to last long enough to join
      const std::optional<std::int32_t> length = LengthOf(*parts_.back());
      if (!length) {  // the last one cannot be placed: look again from the one before
        grouping_.unreadable.push_back(*parts_.back());
        // Without a length it never counted in end_ms_, so there is nothing to undo there.
        parts_.pop_back();
        continue;
      }
      // An earlier, longer recording may outlast the last one, hence the maximum. With the end at
      // 50 s, a start at 110 s still joins and one at 111 s closes the drive.
      end_ms_ = std::max(end_ms_, StartMs(parts_.back()->start) + *length);
      if (StartMs(recording.start) - end_ms_ <= kDriveJoinGapMs) break;
      Finish();
    }
    parts_.push_back(&recording);
  }

  // Closes the drive being gathered (its last recording's length is read for its end).
  void Finish() {
    // Dropping an unreadable last recording makes the one before it the drive's end, so its length
    // is needed in turn; if none is left, no drive is made.
    while (!parts_.empty() && !LengthOf(*parts_.back())) {
      grouping_.unreadable.push_back(*parts_.back());
      parts_.pop_back();
    }
    if (parts_.empty()) return;
    Drive drive{parts_.front()->start, {}, {}};
    for (const CardRecording* recording : parts_) drive.parts.push_back(PartOf(*recording, drive.start));
    // A recording whose length was not read lasts until the next one starts.
    for (std::size_t i = 0; i + 1 < drive.parts.size(); ++i) {
      // Parts starting at 0 and 45 s give the first one 45000 ms. length_known stays false, so the
      // real length can still be read later.
      if (!drive.parts[i].length_known)
        drive.parts[i].length_ms = static_cast<std::int32_t>(drive.parts[i + 1].offset_ms - drive.parts[i].offset_ms);
    }
    grouping_.drives.push_back(std::move(drive));
    parts_.clear();
    end_ms_ = 0;
  }

 private:
  // Asks the file at most once: a failed read is kept as read with no length. Without a reader
  // nothing is marked as read.
  std::optional<std::int32_t> LengthOf(CardRecording& recording) {
    if (!recording.length_read && read_) {
      recording.length_ms = read_(recording.path);
      recording.length_read = true;
    }
    return recording.length_read ? recording.length_ms : std::nullopt;
  }

  DriveGrouping& grouping_;
  const LengthReader& read_;
  std::vector<CardRecording*> parts_;
  std::int64_t end_ms_ = 0;  // the latest end among the parts whose length was read
};

}  // namespace

DriveGrouping GroupDrives(std::vector<CardRecording> recordings, const LengthReader& read) {
  std::sort(recordings.begin(), recordings.end(), EarlierStart);
  DriveGrouping grouping;
  std::vector<const CardRecording*> events;
  // The builder and `events` point into `recordings`, so the vector must not grow or be reordered
  // from here on.
  DriveBuilder builder(grouping, read);
  for (CardRecording& recording : recordings) {
    if (recording.kind == RecordingKind::Rec) builder.Add(recording);
    else if (recording.kind != RecordingKind::Event) continue;
    else if (recording.length_read && !recording.length_ms) grouping.unreadable.push_back(recording);
    else events.push_back(&recording);
  }
  builder.Finish();
  // No drive is added any more, so the pointer from DriveHolding stays valid; events come in start
  // order, which keeps each drive's events sorted.
  for (const CardRecording* event : events) {
    if (Drive* drive = DriveHolding(grouping.drives, StartMs(event->start)))
      drive->events.push_back(PartOf(*event, drive->start));
    else
      grouping.loose_events.push_back(*event);
  }
  return grouping;
}

std::vector<std::size_t> RecordingsWhoseLengthDecides(const std::vector<CardRecording>& recordings) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < recordings.size(); ++i)
    if (recordings[i].kind == RecordingKind::Rec) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return EarlierStart(recordings[a], recordings[b]); });
  std::vector<std::size_t> needed;
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Starts at 0, 60 and 180 s give the second (120 s to the next) and the last. If one of these
    // proves unreadable, GroupDrives may need the length of the one before it as well.
    if (k + 1 == order.size() ||
        StartMs(recordings[order[k + 1]].start) - StartMs(recordings[order[k]].start) > kDriveJoinGapMs)
      needed.push_back(order[k]);
  }
  return needed;
}

void ReadUnknownLengths(Drive& drive, const LengthReader& read) {
  for (auto* parts : {&drive.parts, &drive.events}) {
    for (DrivePart& part : *parts) {
      // A failed read leaves length_known false, so a later call tries that part again.
      if (part.length_known) continue;
      if (const std::optional<std::int32_t> length = read(part.path)) {
        part.length_ms = *length;
        part.length_known = true;
      }
    }
  }
}

std::optional<DrivePlace> PlaceInDrive(const Drive& drive, std::int64_t drive_ms) {
  const auto& parts = drive.parts;
  // Finds the last part starting at or before the moment: with parts at 0 lasting 60000 and at
  // 59000, the moment 59500 is part 1 at 500.
  auto after = std::upper_bound(parts.begin(), parts.end(), drive_ms,
                                [](std::int64_t t, const DrivePart& p) { return t < p.offset_ms; });
  if (after == parts.begin()) return std::nullopt;
  const auto index = static_cast<std::size_t>(after - parts.begin() - 1);
  const DrivePart& part = parts[index];
  // The end is exclusive here, unlike in DriveHolding.
  if (drive_ms >= part.EndMs()) return std::nullopt;
  return DrivePlace{index, drive_ms - part.offset_ms};
}

std::optional<DrivePlace> PlaceInDriveOrNext(const Drive& drive, std::int64_t drive_ms) {
  if (auto place = PlaceInDrive(drive, drive_ms)) return place;
  const auto& parts = drive.parts;
  // With one part from 0 to 60000 and the next at 90000, the moment 70000 gives part 1 at 0.
  auto next = std::upper_bound(parts.begin(), parts.end(), drive_ms,
                               [](std::int64_t t, const DrivePart& p) { return t < p.offset_ms; });
  if (next == parts.end()) return std::nullopt;
  return DrivePlace{static_cast<std::size_t>(next - parts.begin()), 0};
}

std::int64_t DriveTimeOf(const Drive& drive, const DrivePlace& place) {
  // The inverse of PlaceInDrive. `at` throws std::out_of_range for an index with no part; the time
  // is not checked against the part's length.
  return drive.parts.at(place.part).offset_ms + place.time_ms;
}

}  // namespace tarvix
