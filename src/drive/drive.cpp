#include "drive/drive.h"

#include <algorithm>

namespace tarvix {
namespace {

std::int64_t StartMs(const RecordingClock& clock) { return ClockSeconds(clock) * 1000; }

DrivePart PartOf(const CardRecording& recording, const RecordingClock& drive_start) {
  return {recording.path, recording.start, StartMs(recording.start) - StartMs(drive_start), *recording.length_ms};
}

bool EarlierStart(const CardRecording& a, const CardRecording& b) {
  const std::int64_t sa = ClockSeconds(a.start), sb = ClockSeconds(b.start);
  return sa != sb ? sa < sb : a.path < b.path;
}

// The drive whose span holds the moment, if any (drives are in time order and do not overlap).
Drive* DriveHolding(std::vector<Drive>& drives, std::int64_t at_ms) {
  auto after = std::upper_bound(drives.begin(), drives.end(), at_ms,
                                [](std::int64_t t, const Drive& d) { return t < StartMs(d.start); });
  if (after == drives.begin()) return nullptr;
  Drive& drive = *(after - 1);
  return at_ms <= StartMs(drive.start) + drive.DurationMs() ? &drive : nullptr;
}

}  // namespace

std::int64_t Drive::DurationMs() const {
  std::int64_t end = 0;
  for (const DrivePart& part : parts) end = std::max(end, part.EndMs());
  return end;
}

DriveGrouping GroupDrives(std::vector<CardRecording> recordings) {
  std::sort(recordings.begin(), recordings.end(), EarlierStart);
  DriveGrouping grouping;
  std::vector<const CardRecording*> events;
  std::int64_t drive_end_ms = 0;  // clock time at the end of the last drive's latest recording
  for (const CardRecording& recording : recordings) {
    if (recording.kind != RecordingKind::Rec && recording.kind != RecordingKind::Event) continue;
    if (!recording.length_ms) {
      grouping.unreadable.push_back(recording);
      continue;
    }
    if (recording.kind == RecordingKind::Event) {
      events.push_back(&recording);
      continue;
    }
    const std::int64_t start_ms = StartMs(recording.start);
    if (grouping.drives.empty() || start_ms - drive_end_ms > kDriveJoinGapMs) {
      grouping.drives.push_back(Drive{recording.start, {}, {}});
      drive_end_ms = start_ms;
    }
    Drive& drive = grouping.drives.back();
    drive.parts.push_back(PartOf(recording, drive.start));
    drive_end_ms = std::max(drive_end_ms, start_ms + *recording.length_ms);
  }
  for (const CardRecording* event : events) {
    if (Drive* drive = DriveHolding(grouping.drives, StartMs(event->start)))
      drive->events.push_back(PartOf(*event, drive->start));
    else
      grouping.loose_events.push_back(*event);
  }
  return grouping;
}

std::optional<DrivePlace> PlaceInDrive(const Drive& drive, std::int64_t drive_ms) {
  const auto& parts = drive.parts;
  auto after = std::upper_bound(parts.begin(), parts.end(), drive_ms,
                                [](std::int64_t t, const DrivePart& p) { return t < p.offset_ms; });
  if (after == parts.begin()) return std::nullopt;
  const auto index = static_cast<std::size_t>(after - parts.begin() - 1);
  const DrivePart& part = parts[index];
  if (drive_ms >= part.EndMs()) return std::nullopt;
  return DrivePlace{index, drive_ms - part.offset_ms};
}

std::optional<DrivePlace> PlaceInDriveOrNext(const Drive& drive, std::int64_t drive_ms) {
  if (auto place = PlaceInDrive(drive, drive_ms)) return place;
  const auto& parts = drive.parts;
  auto next = std::upper_bound(parts.begin(), parts.end(), drive_ms,
                               [](std::int64_t t, const DrivePart& p) { return t < p.offset_ms; });
  if (next == parts.end()) return std::nullopt;
  return DrivePlace{static_cast<std::size_t>(next - parts.begin()), 0};
}

std::int64_t DriveTimeOf(const Drive& drive, const DrivePlace& place) {
  return drive.parts.at(place.part).offset_ms + place.time_ms;
}

}  // namespace tarvix
