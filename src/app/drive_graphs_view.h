#pragma once
// The whole drive in the graphs and on the map while a drive plays: its track read in the background, the map's
// route over the whole drive (coloured by speed, a click on it seeking there in whichever recording holds the
// moment), the G-sensor graph over the drive or the current recording as the user chooses (FILE / DRIVE), and the
// speed graph below it, over the same span, with the same marker and click-to-seek.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "app/app_context.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "drive/drive_graph_track.h"

namespace tarvix {

class SpeedGraphView;
class TelemetryView;
class Viewer;

class DriveGraphsView : public MainWindowPart {
 public:
  using ShowOnMap = std::function<void(std::shared_ptr<const TelemetryTrack> track)>;

  // `show_on_map` hands the map window the track its route is to show.
  DriveGraphsView(MainWindowParts& parts, Viewer& viewer, AppContext& context, TelemetryView& telemetry,
                  ShowOnMap show_on_map);
  ~DriveGraphsView() override;

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  // Clicks on the G-sensor graph and on the map's route: true when this seeks (the graph or the map shows the
  // whole drive), false when the click is the current recording's to handle.
  bool SeekToGraphSample(std::int64_t slot);
  bool SeekToMapSample(int sample);
  // Whether the window's layout has room for the speed graph (not while a pane fills the screen).
  void SetRoomInLayout(bool room);

  SpeedGraphView& SpeedGraph() { return *speed_; }
  // The graphs span the whole drive while one plays (the user's choice, on at first), else the recording.
  bool SpansDrive() const { return span_drive_; }
  // The drive whose track is read, and that track laid out for the graphs and the map (empty until read).
  const std::shared_ptr<const Drive>& TrackedDrive() const { return tracked_; }
  const DriveGraphTrack& DriveTrack() const { return track_; }
  // The track the map was given last.
  const std::shared_ptr<const TelemetryTrack>& MapTrack() const { return map_track_; }

 private:
  void ReadTrackOf(const std::shared_ptr<const Drive>& drive);
  void StopReading();
  void OnTrackRead(std::shared_ptr<const Drive> drive, DriveGraphTrack track);
  bool DriveTrackReady(const ViewerState& state) const;
  void Show(const ViewerState& state);
  bool SeekInDriveToSlot(std::int64_t slot);

  MainWindowParts& parts_;
  Viewer& viewer_;
  AppContext& context_;
  TelemetryView& telemetry_;
  ShowOnMap show_on_map_;
  SpeedGraphView* speed_ = nullptr;
  bool span_drive_ = true;
  std::shared_ptr<const Drive> tracked_;
  DriveGraphTrack track_;
  std::shared_ptr<const TelemetryTrack> map_track_;
  std::thread reader_;
  std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace tarvix
