#pragma once
// The clip's start and end marks on the current recording: set from the playing time, kept inside the recording
// and in order, and turned into the span an export is asked for. Without marks the clip is the whole recording.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarvix {

// A span in playback time; `to_ms` is kClipToEnd (-1) for "to the end of the recording".
struct MarkedSpan {
  std::int64_t from_ms = 0;
  std::int64_t to_ms = -1;
};

class ClipMarks {
 public:
  // Another recording: its marks start out empty. `length_ms` 0 while the length is not known yet.
  void Reset(std::int64_t length_ms);
  // The length became known (or changed): marks beyond it move back to it.
  void SetLength(std::int64_t length_ms);

  // A start after the end drops the end, and an end before the start drops the start: the mark just set begins a
  // new span rather than being refused. A mark set on the other one keeps both: a span of no length, which no
  // export takes (it is not the whole recording).
  void SetStart(std::int64_t ms);
  void SetEnd(std::int64_t ms);

  const std::optional<std::int64_t>& Start() const { return start_; }
  const std::optional<std::int64_t>& End() const { return end_; }
  bool Any() const { return start_.has_value() || end_.has_value(); }
  // Both marks stand at one place.
  bool Empty() const { return start_ && end_ && *start_ == *end_; }
  // From the start mark (else the beginning) to the end mark (else, and for an end on the end of the recording, the
  // end of the recording).
  MarkedSpan Span() const;
  // Where a mark stands as a share of the length (0 to 1); nothing without the mark or while the length is unknown.
  std::optional<double> StartShare() const { return Share(start_); }
  std::optional<double> EndShare() const { return Share(end_); }

 private:
  std::int64_t Clamp(std::int64_t ms) const;
  std::optional<double> Share(const std::optional<std::int64_t>& mark) const;

  std::int64_t length_ms_ = 0;
  std::optional<std::int64_t> start_;
  std::optional<std::int64_t> end_;
};

struct Drive;

// The span of a drive the marks give, in drive time, while the drive plays with its recording `current_part`
// showing: from the start mark to the end mark; a missing start is the start of the recording that holds the end
// mark, a missing end the end of the recording that holds the start mark, and without marks the current recording
// whole (an hour's drive is not cut by a key pressed without marks).
MarkedSpan DriveSpanOfMarks(const ClipMarks& marks, const Drive& drive, std::size_t current_part);

}  // namespace tarvix
