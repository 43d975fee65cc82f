/*
 * Turns wheel, drag, double click and key commands into zoom and pan of one camera, and picture
 * commands into adjustment steps handed to that camera's player. Pointer input acts on the camera
 * under the pointer, commands on the one in the larger pane. Until Render first reports the panes
 * as shown, no pane counts as showing a picture, so input finds no camera. A pan runs from
 * BeginPan through OnMotion to EndPan or a lost capture, and panning_camera_ is -1 while none
 * runs.
 */
#include "app/zoom_view.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "app/main_frame.h"
#include "app/video_pane.h"
#include "platform/mouse_pass_through.h"
#include "playback/viewer.h"

namespace tarvix {
namespace {

constexpr int kIndicatorWidth = 96, kIndicatorHeight = 58, kIndicatorMargin = 6;
// A pan key moves the picture by this much of the part shown.
constexpr double kPanStep = 0.25;

}  // namespace

ZoomView::ZoomView(MainWindowParts& parts, Viewer& viewer)
    : parts_(parts), viewer_(viewer), zoom_(viewer.Channel(0), viewer.Channel(1)) {
  for (int channel = 0; channel < 2; ++channel) {
    wxWindow* indicator = new wxWindow(parts.frame, wxID_ANY, wxDefaultPosition,
                                       wxSize(kIndicatorWidth, kIndicatorHeight), wxBORDER_NONE, "zoom");
    indicator->SetBackgroundColour(wxColour(24, 24, 24));
    indicator->Bind(wxEVT_PAINT, [this, channel](wxPaintEvent&) { PaintIndicator(channel); });
    // A window of its own above the pane's, which the media library draws into; the mouse goes through it.
    NativeVideoWindow(*indicator);
    LetMouseThrough(*indicator);
    indicator->Hide();
    indicator_[channel] = indicator;
    // The indicator follows its pane (the view swapped, a pane enlarged).
    PaneOf(channel)->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      // Deferred until the current event has been handled, so the indicators are placed by the
      // panes' finished layout rather than halfway through it.
      parts_.frame->CallAfter([this] { ShowIndicators(); });
      event.Skip();
    });
  }
  parts.frame->Bind(wxEVT_LEFT_DOWN, &ZoomView::OnLeftDown, this);
  parts.frame->Bind(wxEVT_MOTION, &ZoomView::OnMotion, this);
  parts.frame->Bind(wxEVT_LEFT_UP, &ZoomView::OnLeftUp, this);
  parts.frame->Bind(wxEVT_MOUSE_CAPTURE_LOST, &ZoomView::OnCaptureLost, this);
}

wxWindow* ZoomView::PaneOf(int channel) const { return channel == 0 ? parts_.videoplayer0 : parts_.videoplayer1; }

bool ZoomView::ShowsPicture(int channel) const {
  const wxWindow* pane = PaneOf(channel);
  return panes_shown_ && pane->IsShown() && pane->GetSize().x > 0 && pane->GetSize().y > 0;
}

int ZoomView::CameraAt(const wxPoint& point) const {
  for (int channel = 0; channel < 2; ++channel) {
    if (ShowsPicture(channel) && PaneOf(channel)->GetRect().Contains(point)) return channel;
  }
  return -1;
}

// The comparison is strict, so of two panes with equal area channel 0 wins.
int ZoomView::CameraOfLargerPane() const {
  int camera = -1, largest = 0;
  for (int channel = 0; channel < 2; ++channel) {
    const wxSize size = PaneOf(channel)->GetSize();
    if (ShowsPicture(channel) && size.x * size.y > largest) {
      largest = size.x * size.y;
      camera = channel;
    }
  }
  return camera;
}

// The smaller of the two scales fits the whole picture into the pane: a 1600 by 900 picture in an
// 800 by 600 pane has scales 0.5 and 0.67 and is shown as 800 by 450. The lower bound of 1 keeps
// OnMotion from dividing by a fitted size of zero. While the picture's size is unknown, the pane's
// size stands in for it.
wxSize ZoomView::ShownSize(int channel) const {
  const wxSize pane = PaneOf(channel)->GetSize();
  int width = 0, height = 0;
  if (!zoom_.PictureSize(channel, &width, &height)) return pane;
  const double scale = std::min(static_cast<double>(pane.x) / width, static_cast<double>(pane.y) / height);
  return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

// Returns whether the command belongs here, not whether it had an effect: with no pane showing, a
// zoom or pan command does nothing and still returns true. Commands outside the switch go to
// Adjust, which also accepts a camera of -1.
bool ZoomView::Execute(MainCommand command, int) {
  const int camera = CameraOfLargerPane();
  switch (command) {
    case MainCommand::kZoomIn: if (camera >= 0) zoom_.ZoomAround(camera, 1); break;
    case MainCommand::kZoomOut: if (camera >= 0) zoom_.ZoomAround(camera, -1); break;
    case MainCommand::kZoomReset: if (camera >= 0) zoom_.Reset(camera); break;
    case MainCommand::kPanLeft: if (camera >= 0) zoom_.PanBy(camera, -kPanStep, 0); break;
    case MainCommand::kPanRight: if (camera >= 0) zoom_.PanBy(camera, kPanStep, 0); break;
    case MainCommand::kPanUp: if (camera >= 0) zoom_.PanBy(camera, 0, -kPanStep); break;
    case MainCommand::kPanDown: if (camera >= 0) zoom_.PanBy(camera, 0, kPanStep); break;
    default:
      if (!Adjust(camera, command)) return false;
      break;
  }
  ShowIndicators();
  return true;
}

// The result tells whether the command is an adjustment at all, so one that changes nothing still
// counts as handled. Only a camera of 0 or more can set changed, which keeps the -1 of a window
// without pictures from being used as an index when the values go to the player.
bool ZoomView::Adjust(int camera, MainCommand command) {
  struct Row {
    MainCommand command;
    Adjustment adjustment;
    int steps;
  };
  static constexpr Row kRows[] = {
      {MainCommand::kBrighter, Adjustment::kBrightness, 1},  {MainCommand::kDarker, Adjustment::kBrightness, -1},
      {MainCommand::kMoreContrast, Adjustment::kContrast, 1}, {MainCommand::kLessContrast, Adjustment::kContrast, -1},
      {MainCommand::kMoreGamma, Adjustment::kGamma, 1},       {MainCommand::kLessGamma, Adjustment::kGamma, -1},
      {MainCommand::kMoreColour, Adjustment::kSaturation, 1}, {MainCommand::kLessColour, Adjustment::kSaturation, -1},
  };
  bool changed = false, known = command == MainCommand::kPictureAsRecorded;
  if (known && camera >= 0) changed = adjust_[camera].Reset();
  for (const Row& row : kRows) {
    if (row.command != command) continue;
    known = true;
    if (camera >= 0) changed = adjust_[camera].Step(row.adjustment, row.steps);
  }
  if (changed) viewer_.Channel(camera).SetAdjustments(adjust_[camera].Values());
  return known;
}

SnapshotZoom ZoomView::ForSnapshot(int channel) const {
  SnapshotZoom snapshot = zoom_.ForSnapshot(channel);
  // The adjustments are noted whether or not the camera is zoomed; an empty text adds no note.
  const std::string adjusted = Adjustments(channel).Text();
  if (!adjusted.empty()) snapshot.camera_notes.emplace_back("Picture Adjustments", adjusted);
  return snapshot;
}

void ZoomView::Render(const ViewerState& state, const ViewerState&) {
  // Stored before ShowIndicators runs, because ShowsPicture reads it.
  panes_shown_ = state.panes_shown;
  // A new recording, or a player made anew, may have a picture of another size: the same part of it is shown.
  zoom_.Apply();
  ShowIndicators();
}

bool ZoomView::Wheel(const wxPoint& point, int notches) {
  const int camera = CameraAt(point);
  if (camera < 0 || notches == 0) return false;
  const wxRect pane = PaneOf(camera)->GetRect();
  int width = 0, height = 0;
  // The zoom centre is worked out from the point inside the pane and the picture's size. The
  // pane's corner is subtracted first: with a pane starting at x 100, a pointer at x 340 becomes
  // 240.
  zoom_.PictureSize(camera, &width, &height);
  zoom_.ZoomAround(camera, notches,
                   PointOnShownPart(point.x - pane.x, point.y - pane.y, pane.width, pane.height, width, height));
  ShowIndicators();
  return true;
}

bool ZoomView::DoubleClick(const wxPoint& point) {
  const int camera = CameraAt(point);
  if (camera < 0 || !zoom_.Of(camera).IsZoomed()) return false;
  // Ends a pan still running but leaves press_panned_ alone, so the test below still speaks of the
  // press before this double click. BeginPan is what clears it.
  EndPan();
  // A drag begun where the one before began, in quick succession, is no double click: the toolkit gives no press
  // for it, only the double click, which starts the drag.
  if (press_panned_) {
    BeginPan(camera, point);
    return true;
  }
  zoom_.Reset(camera);
  ShowIndicators();
  return true;
}

void ZoomView::OnLeftDown(wxMouseEvent& event) {
  // Cleared for every press, also one outside a zoomed picture, so that an older drag cannot make
  // a later double click start a pan instead of resetting the zoom.
  press_panned_ = false;
  const int camera = CameraAt(event.GetPosition());
  // Over the whole picture a drag still moves the window.
  if (camera < 0 || !zoom_.Of(camera).IsZoomed()) {
    event.Skip();
    return;
  }
  BeginPan(camera, event.GetPosition());
}

void ZoomView::BeginPan(int camera, const wxPoint& point) {
  panning_camera_ = camera;
  press_panned_ = false;
  pan_last_ = point;
  // With the mouse captured, motion and release still reach the frame when the pointer leaves it
  // during the drag.
  if (!parts_.frame->HasCapture()) parts_.frame->CaptureMouse();
}

void ZoomView::OnMotion(wxMouseEvent& event) {
  if (panning_camera_ < 0 || !event.LeftIsDown()) {
    event.Skip();
    return;
  }
  const wxPoint moved = event.GetPosition() - pan_last_;
  pan_last_ = event.GetPosition();
  // A motion event without any displacement does not count as a pan, so a double click with a
  // still hand resets the zoom.
  if (moved != wxPoint()) press_panned_ = true;
  // The picture follows the pointer: the part shown moves the other way.
  const wxSize shown = ShownSize(panning_camera_);
  // PanBy takes fractions of the part shown, so the distance is divided by the picture's size on
  // the pane. Dragging 80 pixels to the right on a picture shown 800 wide gives -0.1, a tenth of
  // the part's width to the left.
  zoom_.PanBy(panning_camera_, -static_cast<double>(moved.x) / shown.x, -static_cast<double>(moved.y) / shown.y);
  ShowIndicators();
}

void ZoomView::OnLeftUp(wxMouseEvent& event) {
  // A release that ends no pan is passed on to other handlers.
  if (panning_camera_ < 0) {
    event.Skip();
    return;
  }
  EndPan();
}

void ZoomView::OnCaptureLost(wxMouseCaptureLostEvent& event) {
  // The capture is already gone here, so only the pan's state is cleared; EndPan's ReleaseMouse is
  // not needed.
  panning_camera_ = -1;
  event.Skip();
}

void ZoomView::EndPan() {
  if (panning_camera_ < 0) return;
  panning_camera_ = -1;
  if (parts_.frame->HasCapture()) parts_.frame->ReleaseMouse();
}

void ZoomView::ShowIndicators() {
  for (int channel = 0; channel < 2; ++channel) {
    wxWindow* indicator = indicator_[channel];
    // An adjusted picture gets an indicator even when it is not zoomed.
    const bool show = ShowsPicture(channel) && (zoom_.Of(channel).IsZoomed() || !adjust_[channel].IsNeutral());
    if (!show) {
      if (indicator->IsShown()) indicator->Hide();
      continue;
    }
    const wxRect pane = PaneOf(channel)->GetRect();
    // Top right corner of the pane: in a pane 800 wide starting at x 0, the indicator's left edge
    // is at 800 - 96 - 6 = 698.
    indicator->Move(pane.x + pane.width - kIndicatorWidth - kIndicatorMargin, pane.y + kIndicatorMargin);
    if (!indicator->IsShown()) indicator->Show();
    // Above the pane's video window, also after the pane was raised.
    if (GdkWindow* window = gtk_widget_get_window(indicator->GetHandle())) gdk_window_raise(window);
    indicator->Refresh();
  }
}

void ZoomView::PaintIndicator(int channel) {
  wxWindow* indicator = indicator_[channel];
  wxPaintDC dc(indicator);
  const ZoomRegion& zoom = zoom_.Of(channel);
  dc.SetTextForeground(wxColour(240, 240, 240));
  dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  wxString factor = wxString::Format("%g", zoom.Factor()) + wxString::FromUTF8("\xc3\x97");
  // An adjusted picture says so beside its factor.
  if (!adjust_[channel].IsNeutral()) factor += "  " + _("adjusted");
  dc.DrawText(factor, 4, 2);
  // The whole picture as a frame, the part shown filled inside it.
  int width = 16, height = 9;
  zoom_.PictureSize(channel, &width, &height);
  // Both sizes serve as divisors below, so an unusable size falls back to a 16 by 9 frame.
  if (width <= 0 || height <= 0) width = 16, height = 9;
  const int map_width = kIndicatorWidth - 8;
  // For 16 by 9 the frame is 88 wide and 88 * 9 / 16 = 49 high, rounded down, which puts its top
  // at 58 - 49 - 4 = 5.
  const int map_height = std::max(1, map_width * height / width);
  const wxRect map(4, kIndicatorHeight - map_height - 4, map_width, map_height);
  dc.SetPen(wxPen(wxColour(160, 160, 160)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(map);
  const PictureRect part = zoom.RegionIn(width, height);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(240, 180, 60)));
  // Scales the part from picture pixels to the frame: 400 of 1600 pixels become 400 * 88 / 1600 =
  // 22. Multiplying before the integer division keeps the fraction from being cut to zero, and the
  // minimum of 2 keeps a tiny part visible.
  dc.DrawRectangle(map.x + part.x * map.width / width, map.y + part.y * map.height / height,
                   std::max(2, part.width * map.width / width), std::max(2, part.height * map.height / height));
}

}  // namespace tarvix
