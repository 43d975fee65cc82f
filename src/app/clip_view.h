#pragma once
// The clip's marks in the main window: the mark commands (keys and the two buttons by the seek bar) set them at the
// playing time of the current recording, or, while a drive plays, at the time in the drive, so that a span can
// cross its recordings; they show on the seek bar and the G-sensor graph (within the recording shown) and are
// forgotten when another recording, or another drive, opens.
#include <memory>

#include "app/clip_marks.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"

namespace tarvix {

struct Drive;
class GSensorGraphView;
class Viewer;

class ClipView : public MainWindowPart {
 public:
  ClipView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  const ClipMarks& Marks() const { return marks_; }
  // The drive the marks are in; null when they are in the current recording.
  const std::shared_ptr<const Drive>& MarksDrive() const { return drive_; }

 private:
  // The playing time of the current recording; nothing without one.
  std::optional<std::int64_t> PlayingTime() const;
  // Where a mark in the drive stands on the recording shown, as a share of it; nothing when it lies outside.
  std::optional<double> ShareInPartShown(const std::optional<std::int64_t>& mark) const;
  void ShowMarks();

  MainWindowParts& parts_;
  Viewer& viewer_;
  GSensorGraphView& graph_;
  ClipMarks marks_;
  std::shared_ptr<const Drive> drive_;
  // The recording shown, within the drive: where the marks on the seek bar and the graph are measured from.
  std::size_t part_ = 0;
};

}  // namespace tarvix
