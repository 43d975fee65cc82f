#pragma once
// The card's incidents in the main window: found in the background once a card's list appears, marked on the seek
// bar, the G-sensor graph and the map, reached with the next and previous incident keys, and listed in the incident
// list, from which an incident plays or is saved as a clip.
#include <wx/window.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "clip/clip_request.h"
#include "incident/card_incident_scan.h"
#include "incident/card_incidents.h"

namespace tarvix {

class ClipExportDialog;
class DriveGraphsView;
class DriveTimeline;
class GSensorGraphView;
class IncidentListWindow;
class Viewer;

// Around an incident, the span a clip from it takes.
constexpr std::int64_t kIncidentClipBeforeMs = 10000;
constexpr std::int64_t kIncidentClipAfterMs = 10000;

class IncidentView : public MainWindowPart {
 public:
  struct Hooks {
    // The incidents the map shows: a JSON array of [latitude, longitude, kind, tip] (IncidentMapText).
    std::function<void(const std::string& text)> show_on_map;
    // The speed unit shown, for the clip's texts, and what the window does with a clip saved (or not).
    std::function<SpeedUnit()> speed_unit;
    std::function<void(const ClipResult& result)> clip_finished;
  };
  // `owner` (the main window) receives the scan's result on its thread and is the list window's parent.
  // `drive_graphs` tells when the graphs span the drive playing, and carries the speed graph; `timeline` is the
  // drive's strip.
  IncidentView(MainWindowParts& parts, Viewer& viewer, GSensorGraphView& graph, DriveGraphsView& drive_graphs,
               DriveTimeline& timeline, wxWindow& owner, Hooks hooks);
  ~IncidentView() override;

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  // The card's incidents once found (null before); the scan in progress.
  const std::shared_ptr<const CardIncidents>& Found() const { return found_; }
  bool IsFinding() const { return scan_.IsRunning(); }
  // Plays from a few seconds before incident `index` (newest first), across the recordings of its drive.
  void GoTo(std::size_t index);
  // A clip from 10 s before to 10 s after incident `index`, across the recordings of its drive where it crosses a
  // join.
  void ExportClipOf(std::size_t index);
  // The clip's progress window while one runs.
  ClipExportDialog* ClipDialog() const { return clip_dialog_; }
  // The list, made on first use.
  IncidentListWindow* ListWindow() const { return list_window_; }
  void ShowList();

 private:
  void StartFinding(const std::string& card_root);
  void ForgetCard(const ViewerState& state);
  void TakeFound(std::uint64_t scan, std::shared_ptr<const CardIncidents> found);
  // The camera's clock at the picture shown; none without a recording whose name carries its start.
  std::optional<std::int64_t> NowClockMs(const ViewerState& state) const;
  void GoToNeighbour(int direction);
  void ShowMarks(const ViewerState& state);
  // The graphs span the whole drive playing, and its track is laid out for them.
  bool GraphsSpanDrive(const ViewerState& state) const;
  void ExportClip(ClipRequest request);
  // Where a message about the list's clip goes.
  wxWindow* ListOrOwner() const;

  MainWindowParts& parts_;
  Viewer& viewer_;
  GSensorGraphView& graph_;
  DriveGraphsView& drive_graphs_;
  DriveTimeline& timeline_;
  // What the graphs' marks were made for: the drive's track laid out for them, over the drive or not.
  const void* graphs_track_ = nullptr;
  bool graphs_over_drive_ = false;
  wxWindow& owner_;
  Hooks hooks_;
  CardIncidentScan scan_;
  std::uint64_t scans_started_ = 0;
  std::string card_scanned_;
  std::shared_ptr<const CardIncidents> found_;
  IncidentListWindow* list_window_ = nullptr;
  ClipExportDialog* clip_dialog_ = nullptr;
  std::string map_text_;
};

}  // namespace tarvix
