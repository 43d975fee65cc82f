#pragma once
// The clip in the main window: the mark commands (keys and the two buttons by the seek bar) set its marks at the
// playing time of the current recording, or, while a drive plays, at the time in the drive, so that a span can
// cross its recordings; they show on the seek bar and the G-sensor graph (within the recording shown) and are
// forgotten when another recording, or another drive, opens. The export commands cut the marked span as a clip
// (through the picture options while a picture is zoomed or adjusted) or an evidence package, in the progress
// window.
#include <functional>
#include <memory>
#include <string>

#include "app/clip_marks.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "app/clip_options_dialog.h"
#include "clip/clip_request.h"

#include <wx/weakref.h>

namespace tarvix {

struct Drive;
class ClipOptionsDialog;
class ClipExportDialog;
class DriveGraphsView;
class SavingPart;
struct AppContext;
class GSensorGraphView;
class ZoomView;
class Viewer;

class ClipView : public MainWindowPart {
 public:
  // `zoom` tells how the cameras are shown, for the clip's picture options.
  // `owner` is the window the export's windows stand over; `context` gives the speed unit.
  ClipView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph, const ZoomView& zoom, wxWindow& owner,
           const AppContext& context);
  ~ClipView() override;

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  const ClipMarks& Marks() const { return marks_; }

  // Sets the request's recordings and span from the marks: within the current recording, or across the recordings
  // of the drive playing (DriveSpanOfMarks). The user's message when the marks give no span (empty when set).
  std::string SetSpan(ClipRequest& request) const;
  // Calls `go` with the request, its picture as the user chooses: while the front camera is zoomed or a camera's
  // picture is adjusted, a window first asks whether the clip takes the zoomed part and the adjustments (both
  // offered chosen); otherwise at once. Nothing is called when the user cancels.
  void ChoosePicture(wxWindow* parent, ClipRequest request, std::function<void(const ClipRequest&)> go);
  // Where exports go and how their outcome is told.
  void UseSaving(SavingPart& saving) { saving_ = &saving; }
  // The export running, if any; the outcome of the last one whose window went.
  ClipExportDialog* ExportWindow() const { return dialog_; }
  const ClipResult& LastResult() const { return last_result_; }
  // Remembers an export's outcome and tells it (the saved files' note), as for this part's own exports.
  void ShowResult(const ClipResult& result, const wxString& what);

  // The graphs that may show the whole drive playing: the marks on the G-sensor graph then stand at their moments
  // of the drive.
  void FollowDriveGraphs(const DriveGraphsView& graphs) { drive_graphs_ = &graphs; }
  // The picture options' window while it asks; null otherwise.
  ClipOptionsDialog* OptionsWindow() const { return options_.get(); }
  // The drive the marks are in; null when they are in the current recording.
  const std::shared_ptr<const Drive>& MarksDrive() const { return drive_; }

 private:
  // The playing time of the current recording; nothing without one.
  std::optional<std::int64_t> PlayingTime() const;
  // Where a mark in the drive stands on the recording shown, as a share of it; nothing when it lies outside.
  std::optional<double> ShareInPartShown(const std::optional<std::int64_t>& mark) const;
  // Where a mark in the drive stands on the G-sensor graph while it shows the whole drive; nothing otherwise.
  bool GraphShowsDrive() const;
  std::optional<double> ShareOnDriveGraph(const std::optional<std::int64_t>& mark) const;
  void ShowMarks();
  // The marked span as a clip, or as an evidence package.
  void Export(bool evidence);
  // The front camera's zoomed part as the clip's crop; nothing while it shows its whole picture.
  std::optional<ClipCrop> FrontZoomedPart() const;

  MainWindowParts& parts_;
  Viewer& viewer_;
  GSensorGraphView& graph_;
  const ZoomView& zoom_;
  wxWindow& owner_;
  const AppContext& context_;
  SavingPart* saving_ = nullptr;
  ClipExportDialog* dialog_ = nullptr;  // the export running, if any
  ClipResult last_result_;
  const DriveGraphsView* drive_graphs_ = nullptr;
  bool graph_showed_drive_ = false;
  wxWeakRef<ClipOptionsDialog> options_;  // null once the window is gone
  ClipMarks marks_;
  std::shared_ptr<const Drive> drive_;
  // The recording shown, within the drive: where the marks on the seek bar and the graph are measured from.
  std::size_t part_ = 0;
};

}  // namespace tarvix
