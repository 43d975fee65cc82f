#pragma once
// The clip's marks in the main window: the mark commands (keys and the two buttons by the seek bar) set them at the
// playing time of the current recording; they show on the seek bar and the G-sensor graph and are forgotten when
// another recording opens.
#include "app/clip_marks.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"

namespace tarvix {

class GSensorGraphView;
class Viewer;

class ClipView : public MainWindowPart {
 public:
  ClipView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  const ClipMarks& Marks() const { return marks_; }

 private:
  // The playing time of the current recording; nothing without one.
  std::optional<std::int64_t> PlayingTime() const;
  void ShowMarks();

  MainWindowParts& parts_;
  Viewer& viewer_;
  GSensorGraphView& graph_;
  ClipMarks marks_;
};

}  // namespace tarvix
