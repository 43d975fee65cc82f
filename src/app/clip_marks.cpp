#include "app/clip_marks.h"

#include <algorithm>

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

}  // namespace tarvix
