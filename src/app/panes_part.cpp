#include "app/panes_part.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <initializer_list>

#include "app/capture_frame.h"
#include "app/pane_layout.h"
#include "app/window_note.h"
#include "platform/screen_position.h"
#include "playback/viewer.h"
#include "settings/view_settings.h"

namespace tarvix {
namespace {

wxRect ToWx(const PaneRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

bool CanEnlargePane(int player_state) {
  return player_state == kStatePlaying || player_state == kStatePaused || player_state == kStateEnded;
}

}  // namespace

PanesPart::PanesPart(wxTopLevelWindow& frame, MainWindowParts& parts, Viewer& viewer,
                     std::function<void(bool normal)> show_controls, std::function<bool()> panes_shown)
    : frame_(frame),
      parts_(parts),
      viewer_(viewer),
      show_controls_(std::move(show_controls)),
      panes_shown_(std::move(panes_shown)) {}

bool PanesPart::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kChangeView: ChangeView(); return true;
    case MainCommand::kEnlargePane: ToggleLargePane(); return true;
    case MainCommand::kMirrorRear: MirrorRear(!viewer_.State().rear_mirrored); return true;
    default: return false;
  }
}

void PanesPart::SetToolWindows(wxWindow* map, wxWindow* settings) {
  map_ = map;
  settings_ = settings;
}

void PanesPart::ShowVideoPanes(bool show) {
  // While one pane fills the screen the other stays hidden.
  for (wxWindow* pane : {parts_.videoplayer0, parts_.videoplayer1})
    pane->Show(show && (!enlarged_pane_ || pane == enlarged_pane_));
}

void PanesPart::ShowNormalLayout(bool show) {
  // Full-screen state rather than maximised: window managers do not maximise a window of fixed size.
  if (show) {
    LeaveFullScreen(frame_, normal_state_);
  } else {
    normal_state_ = EnterFullScreen(frame_);
  }
  show_controls_(show);
}

void PanesPart::PlaceVideoPanes() {
  const PaneRects rects = PaneRectsForView(view_swapped_);
  parts_.videoplayer0->SetSize(ToWx(rects.player0));
  parts_.videoplayer1->SetSize(ToWx(rects.player1));
}

void PanesPart::ChangeView() {
  view_swapped_ = !view_swapped_;
  if (enlarged_pane_) {
    ShowOtherCameraEnlarged();
    return;
  }
  PlaceVideoPanes();
  // Hidden and shown again so that both panes are visible afterwards, also with nothing open.
  parts_.videoplayer0->Hide();
  parts_.videoplayer1->Hide();
  parts_.videoplayer0->Show();
  parts_.videoplayer1->Show();
}

void PanesPart::MirrorRear(bool mirrored) {
  viewer_.SetRearMirrored(mirrored);
  RememberRearMirrored(viewer_.State().rear_mirrored);
}

void PanesPart::ToggleMaximised(const wxPoint& client_point) {
  // Restoring is always possible: playback may have stopped meanwhile, and the controls to go on are hidden.
  if (enlarged_pane_) {
    RestoreNormalLayout();
    return;
  }
  if (!CanEnlargePane(viewer_.Now().front_state)) return;
  const PaneArea area = PaneAreaAt(client_point.x, client_point.y);
  if (area == PaneArea::kNone) return;
  // The pane that now has the rectangle under the pointer.
  const bool player0_large = !view_swapped_;
  const bool enlarge_player0 = (area == PaneArea::kLarge) == player0_large;
  EnlargePane(enlarge_player0 ? parts_.videoplayer0 : parts_.videoplayer1);
}

void PanesPart::EnlargePane(wxWindow* pane) {
  wxWindow* other = pane == parts_.videoplayer0 ? parts_.videoplayer1 : parts_.videoplayer0;
  // The screen of the monitor the window is on, which the window is about to fill.
  const wxSize screen = wxDisplay(&frame_).GetGeometry().GetSize();
  enlarged_pane_ = pane;
  StepToolWindowsAside();
  FillScreenWith(*pane, *other, screen);
  ShowNormalLayout(false);
}

void PanesPart::FillScreenWith(wxWindow& pane, wxWindow& other, const wxSize& screen) {
  pane.Show();
  pane.SetSize(wxRect(wxPoint(0, 0), screen));
  // Above every other child: what the normal layout keeps beside the panes (the G-sensor graph and its background
  // picture, parked at the normal window's edge) would show through the picture.
  pane.Raise();
  // Hidden for real: its video window would otherwise stay on top of the enlarged pane.
  other.SetSize(wxRect(0, 0, 0, 0));
  other.Hide();
}

void PanesPart::ShowOtherCameraEnlarged() {
  wxWindow* other = enlarged_pane_ == parts_.videoplayer0 ? parts_.videoplayer1 : parts_.videoplayer0;
  const wxSize screen = enlarged_pane_->GetSize();
  FillScreenWith(*other, *enlarged_pane_, screen);
  enlarged_pane_ = other;
  if (note_) note_->FollowLayout();
}

void PanesPart::RestoreNormalLayout() {
  // Back below the controls that the normal layout draws over the panes' edges.
  enlarged_pane_->Lower();
  enlarged_pane_ = nullptr;
  PlaceVideoPanes();
  ShowVideoPanes(panes_shown_());
  ShowNormalLayout(true);
  BringToolWindowsBack();
}

void PanesPart::ToggleLargePane() {
  const PaneRect& large = kLargePaneRect;
  ToggleMaximised(wxPoint(large.x + large.width / 2, large.y + large.height / 2));
}

void PanesPart::StepToolWindowsAside() {
  // Kept above other windows, they would cover the enlarged pane, or stay alone on the desktop when this window is
  // minimised. Those put aside before (enlarged, then minimised) stay on the list.
  for (wxWindow* window : std::initializer_list<wxWindow*>{map_, settings_, static_cast<wxWindow*>(parts_.info)}) {
    if (window && window->IsShown()) {
      // The screen's position: the toolkit can still read a window the window manager re-parented at 0,0.
      tool_windows_aside_.push_back({window, ScreenPositionOf(*window)});
      window->Hide();
    }
  }
}

void PanesPart::OnIconize(wxIconizeEvent& event) {
  // The tool windows belong to this window: minimised with it, back with it (though not into an enlarged pane).
  if (event.IsIconized()) {
    StepToolWindowsAside();
  } else if (!enlarged_pane_) {
    BringToolWindowsBack();
  }
  event.Skip();
}

void PanesPart::BringToolWindowsBack() {
  // A window manager may place a window that comes back like a new one; it goes back where it was.
  for (const auto& [window, place] : tool_windows_aside_) {
    window->Show();
    window->Move(place);
  }
  tool_windows_aside_.clear();
}

wxRect PanesPart::NoteArea() const {
  // Along the top of the picture: the bottom of the front pane has the playback note.
  constexpr int kHeight = 30;
  if (enlarged_pane_) {
    const wxSize screen = enlarged_pane_->GetSize();
    const int width = std::min(screen.x, 900);
    return {(screen.x - width) / 2, 24, width, kHeight};
  }
  const wxRect large = ToWx(kLargePaneRect);
  return {large.x, large.y, large.width, kHeight};
}

}  // namespace tarvix
