#pragma once
// The drive timeline while a drive plays: the drive's recordings as segments along a strip (the gaps between them
// empty), its event recordings at their times, the incidents as markers, the place playing now; a click seeks to
// that moment of the drive, in whichever recording holds it. Hidden while a single recording plays.
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/incident_marks.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "drive/drive.h"

namespace tarvix {

class Viewer;

// The strip itself, placed and sized by the skin (img_drive_timeline).
class DriveTimeline : public wxWindow {
 public:
  explicit DriveTimeline(wxWindow* parent);

  void SetDrive(std::shared_ptr<const Drive> drive);
  const std::shared_ptr<const Drive>& GetDrive() const { return drive_; }
  // The moment playing now, in the drive.
  void SetPlace(std::int64_t drive_ms);
  // Told the moment under a click.
  void SetSeekHandler(std::function<void(std::int64_t drive_ms)> seek) { seek_ = std::move(seek); }
  // The incidents of the drive, as shares of it.
  void SetIncidentMarks(std::vector<IncidentMark> marks);
  const IncidentMarks& GetIncidentMarks() const { return incidents_; }
  // The pixel column of a moment, as drawn.
  int XOf(std::int64_t drive_ms) const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  std::shared_ptr<const Drive> drive_;
  std::int64_t place_ms_ = 0;
  IncidentMarks incidents_;
  std::function<void(std::int64_t)> seek_;
};

class DriveTimelineView : public MainWindowPart {
 public:
  DriveTimelineView(MainWindowParts& parts, Viewer& viewer);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  DriveTimeline& Timeline() { return *timeline_; }
  // Whether the window's layout has room for the strip (not while a pane fills the screen).
  void SetRoomInLayout(bool room);

 private:
  void ShowIfPlaying();

  DriveTimeline* timeline_;  // a child of the main window
  bool room_ = true;
  bool drive_playing_ = false;
};

}  // namespace tarvix
