#include "app/clip_marks.h"

#include <algorithm>

#include "drive/drive.h"

namespace tarvix {

void ClipMarks::Reset(std::int64_t length_ms) {
  length_ms_ = std::max<std::int64_t>(length_ms, 0);
  start_.reset();
  end_.reset();
}

void ClipMarks::SetLength(std::int64_t length_ms) {
  length_ms_ = std::max<std::int64_t>(length_ms, 0);
  if (start_) start_ = Clamp(*start_);
  if (end_) end_ = Clamp(*end_);
  // A start pushed back onto the end leaves no span: the start goes.
  if (start_ && end_ && *start_ >= *end_) start_.reset();
}

void ClipMarks::SetStart(std::int64_t ms) {
  start_ = Clamp(ms);
  if (end_ && *end_ < *start_) end_.reset();
}

void ClipMarks::SetEnd(std::int64_t ms) {
  end_ = Clamp(ms);
  // An end at the very beginning marks nothing, unless the start stands there too.
  if (*end_ == 0 && !start_) end_.reset();
  if (end_ && start_ && *start_ > *end_) start_.reset();
}

MarkedSpan ClipMarks::Span() const {
  // An end on the end of the recording asks for the end, whatever length the export measures.
  const bool to_end = !end_ || (length_ms_ > 0 && *end_ == length_ms_);
  return MarkedSpan{start_.value_or(0), to_end ? -1 : *end_};
}

std::int64_t ClipMarks::Clamp(std::int64_t ms) const {
  ms = std::max<std::int64_t>(ms, 0);
  return length_ms_ > 0 ? std::min(ms, length_ms_) : ms;
}

std::optional<double> ClipMarks::Share(const std::optional<std::int64_t>& mark) const {
  if (!mark || length_ms_ <= 0) return std::nullopt;
  return static_cast<double>(*mark) / static_cast<double>(length_ms_);
}

namespace {

// The recording a start mark begins in: the one that holds it, or the one after a gap it falls in.
std::size_t PartFrom(const Drive& drive, std::int64_t drive_ms) {
  if (const std::optional<DrivePlace> place = PlaceInDriveOrNext(drive, drive_ms)) return place->part;
  return drive.parts.size() - 1;
}

// The recording an end mark ends in: the last one that begins before it.
std::size_t PartUntil(const Drive& drive, std::int64_t drive_ms) {
  std::size_t part = 0;
  while (part + 1 < drive.parts.size() && drive.parts[part + 1].offset_ms < drive_ms) ++part;
  return part;
}

}  // namespace

MarkedSpan DriveSpanOfMarks(const ClipMarks& marks, const Drive& drive, std::size_t current_part) {
  if (drive.parts.empty()) return {};
  const auto part_of = [&](std::size_t part) {
    const DrivePart& p = drive.parts[std::min(part, drive.parts.size() - 1)];
    return MarkedSpan{p.offset_ms, p.EndMs()};
  };
  if (!marks.Any()) return part_of(current_part);
  const std::int64_t from = marks.Start() ? *marks.Start() : part_of(PartUntil(drive, *marks.End())).from_ms;
  const std::int64_t to = marks.End() ? *marks.End() : part_of(PartFrom(drive, *marks.Start())).to_ms;
  return MarkedSpan{from, to};
}

}  // namespace tarvix
