#pragma once
// Zoom and pan of the camera pictures in the main window: the wheel over a pane zooms its camera in fixed steps
// around the pointer, a drag pans a zoomed picture, a double click on a zoomed picture brings back the whole of it,
// and the keys zoom and pan the camera of the larger pane shown. A small indicator over the pane's corner tells the
// factor and which part of the picture is shown. The zoom itself is the players' crop (CameraZoom).
#include <wx/gdicmn.h>

#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "playback/snapshot_capture.h"
#include "zoom/adjustment_steps.h"
#include "zoom/camera_zoom.h"

class wxMouseEvent;
class wxMouseCaptureLostEvent;
class wxWindow;

namespace tarvix {

class Viewer;

class ZoomView : public MainWindowPart {
 public:
  // Listens to the window's presses, drags and releases over the panes (before the window drags itself).
  ZoomView(MainWindowParts& parts, Viewer& viewer);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  // The window's wheel and double clicks at a client point; true when they were for a pane's picture.
  bool Wheel(const wxPoint& point, int notches);
  bool DoubleClick(const wxPoint& point);

  const CameraZoom& Zoom() const { return zoom_; }
  const AdjustmentSteps& Adjustments(int channel) const { return adjust_[channel == 0 ? 0 : 1]; }
  // What a snapshot of a camera saves and notes: the part shown when zoomed, the adjustments when adjusted.
  SnapshotZoom ForSnapshot(int channel) const;
  // The camera whose pane is under a client point of the window (0 front, 1 rear), or -1; and the camera of the
  // larger pane shown, which the keys zoom (-1 when no pane shows).
  int CameraAt(const wxPoint& point) const;
  int CameraOfLargerPane() const;
  // The indicator over a camera's pane, shown while that camera is zoomed.
  const wxWindow* Indicator(int channel) const { return indicator_[channel == 0 ? 0 : 1]; }

 private:
  wxWindow* PaneOf(int channel) const;
  bool Adjust(int camera, MainCommand command);
  bool ShowsPicture(int channel) const;
  // The size of the picture on the pane, fitted by its shape.
  wxSize ShownSize(int channel) const;
  void OnLeftDown(wxMouseEvent& event);
  void BeginPan(int camera, const wxPoint& point);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void EndPan();
  void ShowIndicators();
  void PaintIndicator(int channel);

  MainWindowParts& parts_;
  Viewer& viewer_;
  CameraZoom zoom_;
  AdjustmentSteps adjust_[2];
  bool panes_shown_ = false;
  wxWindow* indicator_[2] = {nullptr, nullptr};
  int panning_camera_ = -1;  // the camera being dragged
  wxPoint pan_last_;
  // Whether the last press moved the picture.
  bool press_panned_ = false;
};

}  // namespace tarvix
