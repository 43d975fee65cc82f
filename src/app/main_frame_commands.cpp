// The main window's window commands: the map window, the two panes' arrangement and the enlarged pane, snapshots,
// export, the settings, information and format buttons, the homepage, and keeping the map window beside and above
// the main window.
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/capture_frame.h"
#include "app/clip_export_dialog.h"
#include "app/clip_view.h"
#include "app/drive_graphs_view.h"
#include "app/drive_list_view.h"
#include "app/drive_timeline_view.h"
#include "app/file_list_view.h"
#include "app/gsensor_graph_view.h"
#include "app/main_frame.h"
#include "app/main_window_controls.h"
#include "app/main_window_keys.h"
#include "app/pane_layout.h"
#include "app/playback_note_view.h"
#include "app/saving_part.h"
#include "app/window_note.h"
#include "app/zoom_view.h"
#include "library/card_discovery.h"
#include "library/export_copy.h"
#include "map/map_frame.h"
#include "platform/desktop_folder.h"
#include "platform/window_stacking.h"
#include "platform/window_states.h"
#include "platform/mouse_pass_through.h"
#include "platform/screen_position.h"
#include "playback/snapshot_capture.h"
#include "playback/viewer.h"
#include "settings/set_frame.h"
#include "settings/view_settings.h"
#include "skin/skin_button.h"
#include "language/text_catalog.h"

namespace {

wxRect ToWx(const tarvix::PaneRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

bool CanEnlargePane(int player_state) {
  return player_state == tarvix::kStatePlaying || player_state == tarvix::kStatePaused ||
         player_state == tarvix::kStateEnded;
}

void ShowBox(wxSkinButton* box, bool show) {
  if (box) box->Show(show);
}

}  // namespace

bool wxMainFrame::ExecuteWindowCommand(tarvix::MainCommand command) {
  using tarvix::MainCommand;
  switch (command) {
    case MainCommand::kChangeView: ChangeView(); return true;
    case MainCommand::kEnlargePane: ToggleLargePane(); return true;
    case MainCommand::kMirrorRear: MirrorRear(!viewer_->State().rear_mirrored); return true;
    default: return false;
  }
}

// --- Set-up ---

void wxMainFrame::LetDoubleClicksThroughPanes() {
  LetMouseThrough(*parts_.videoplayer0);
  LetMouseThrough(*parts_.videoplayer1);
}

// --- Map window ---

void wxMainFrame::RecordMapOffset() {
  if (map_) map_->RecordMapOffset();
}

void wxMainFrame::OnSkinMove(const wxPoint& new_position, const wxPoint&) {
  if (map_) map_->FollowMainWindow(new_position);
}

// --- The two panes ---

void wxMainFrame::PlaceVideoPanes() {
  const tarvix::PaneRects rects = tarvix::PaneRectsForView(view_swapped_);
  parts_.videoplayer0->SetSize(ToWx(rects.player0));
  parts_.videoplayer1->SetSize(ToWx(rects.player1));
}

void wxMainFrame::ChangeView() {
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

void wxMainFrame::MirrorRear(bool mirrored) {
  viewer_->SetRearMirrored(mirrored);
  tarvix::RememberRearMirrored(viewer_->State().rear_mirrored);
}

void wxMainFrame::ToggleMaximised(const wxPoint& client_point) {
  // Restoring is always possible: playback may have stopped meanwhile, and the controls to go on are hidden.
  if (enlarged_pane_) {
    RestoreNormalLayout();
    return;
  }
  if (!CanEnlargePane(viewer_->Now().front_state)) return;
  const tarvix::PaneArea area = tarvix::PaneAreaAt(client_point.x, client_point.y);
  if (area == tarvix::PaneArea::kNone) return;
  // The pane that now has the rectangle under the pointer.
  const bool player0_large = !view_swapped_;
  const bool enlarge_player0 = (area == tarvix::PaneArea::kLarge) == player0_large;
  EnlargePane(enlarge_player0 ? parts_.videoplayer0 : parts_.videoplayer1);
}

void wxMainFrame::EnlargePane(wxWindow* pane) {
  wxWindow* other = pane == parts_.videoplayer0 ? parts_.videoplayer1 : parts_.videoplayer0;
  // The screen of the monitor the window is on, which the window is about to fill.
  const wxSize screen = wxDisplay(this).GetGeometry().GetSize();
  enlarged_pane_ = pane;
  StepToolWindowsAside();
  FillScreenWith(*pane, *other, screen);
  ShowControlsOfNormalLayout(false);
}

void wxMainFrame::FillScreenWith(wxWindow& pane, wxWindow& other, const wxSize& screen) {
  pane.Show();
  pane.SetSize(wxRect(wxPoint(0, 0), screen));
  // Above every other child: what the normal layout keeps beside the panes (the G-sensor graph and its background
  // picture, parked at the normal window's edge) would show through the picture.
  pane.Raise();
  // Hidden for real: its video window would otherwise stay on top of the enlarged pane.
  other.SetSize(wxRect(0, 0, 0, 0));
  other.Hide();
}

void wxMainFrame::ShowOtherCameraEnlarged() {
  wxWindow* other = enlarged_pane_ == parts_.videoplayer0 ? parts_.videoplayer1 : parts_.videoplayer0;
  const wxSize screen = enlarged_pane_->GetSize();
  FillScreenWith(*other, *enlarged_pane_, screen);
  enlarged_pane_ = other;
  file_note_->FollowLayout();
}

void wxMainFrame::RestoreNormalLayout() {
  // Back below the controls that the normal layout draws over the panes' edges.
  enlarged_pane_->Lower();
  enlarged_pane_ = nullptr;
  PlaceVideoPanes();
  ShowVideoPanes(shown_.panes_shown);
  ShowControlsOfNormalLayout(true);
  BringToolWindowsBack();
}

void wxMainFrame::ToggleLargePane() {
  const tarvix::PaneRect& large = tarvix::kLargePaneRect;
  ToggleMaximised(wxPoint(large.x + large.width / 2, large.y + large.height / 2));
}

void wxMainFrame::ShowControlsOfNormalLayout(bool show) {
  // Full-screen state rather than maximised: window managers do not maximise a window of fixed size.
  if (show) {
    tarvix::LeaveFullScreen(*this, normal_state_);
  } else {
    normal_state_ = tarvix::EnterFullScreen(*this);
  }
  // Hidden, not only covered: a click through the enlarged pane would land on it.
  Graph().SetRoomInLayout(show);
  file_note_->FollowLayout();
  ShowBox(GetBox(kMaximizeBox), false);
  ShowBox(GetBox(kCloseBox), show);
  ShowBox(GetBox(kIconizeBox), show);
  // Every control but the panes and the homepage button, in the order the engine registered them; on restore,
  // each as its rule says for the current state.
  std::vector<const tarvix::ControlRow*> rows;
  for (const tarvix::ControlRow& row : tarvix::MainWindowRows()) {
    if (row.shown != tarvix::Shown::kWithVideo && row.shown != tarvix::Shown::kNever) rows.push_back(&row);
  }
  std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->registered_at < b->registered_at; });
  const tarvix::ShownState state = VisibilityState();
  for (const tarvix::ControlRow* row : rows) {
    if (wxWindow* control = ControlOf(parts_, *row)) control->Show(show && tarvix::IsShown(row->shown, state));
  }
  drive_list_->FollowLayout(show);
  drive_graphs_->SetRoomInLayout(show);
  drive_timeline_->SetRoomInLayout(show);
  LayoutLoadingBar();
}

void wxMainFrame::StepToolWindowsAside() {
  // Kept above other windows, they would cover the enlarged pane, or stay alone on the desktop when this window is
  // minimised. Those put aside before (enlarged, then minimised) stay on the list.
  for (wxWindow* window : std::initializer_list<wxWindow*>{map_, settings_, parts_.info}) {
    if (window && window->IsShown()) {
      // The screen's position: the toolkit can still read a window the window manager re-parented at 0,0.
      tool_windows_aside_.push_back({window, tarvix::ScreenPositionOf(*window)});
      window->Hide();
    }
  }
}

void wxMainFrame::OnIconizeEvent(wxIconizeEvent& event) {
  // The tool windows belong to this window: minimised with it, back with it (though not into an enlarged pane).
  if (event.IsIconized()) {
    StepToolWindowsAside();
  } else if (!enlarged_pane_) {
    BringToolWindowsBack();
  }
  event.Skip();
}

void wxMainFrame::BringToolWindowsBack() {
  // A window manager may place a window that comes back like a new one; it goes back where it was.
  for (const auto& [window, place] : tool_windows_aside_) {
    window->Show();
    window->Move(place);
  }
  tool_windows_aside_.clear();
}


// --- Snapshots and export ---

wxRect wxMainFrame::NoteArea() const {
  // Along the top of the picture: the bottom of the front pane has the playback note.
  constexpr int kHeight = 30;
  if (enlarged_pane_) {
    const wxSize screen = enlarged_pane_->GetSize();
    const int width = std::min(screen.x, 900);
    return {(screen.x - width) / 2, 24, width, kHeight};
  }
  const wxRect large = ToWx(tarvix::kLargePaneRect);
  return {large.x, large.y, large.width, kHeight};
}

const tarvix::ClipMarks& wxMainFrame::GetClipMarks() const { return clip_view_->Marks(); }
tarvix::ClipExportDialog* wxMainFrame::GetClipDialog() const { return clip_view_->ExportWindow(); }
const tarvix::ClipResult& wxMainFrame::GetLastClipResult() const { return clip_view_->LastResult(); }


// --- Other windows and the system ---


// --- Handlers ---

void wxMainFrame::OnLeftDownRaise(wxMouseEvent& event) {
  if (context_.raise_tool_windows) context_.raise_tool_windows();
  event.Skip();
}

void wxMainFrame::OnMoveEvent(wxMoveEvent&) {
  // Consumed: the map window follows drags through OnSkinMove.
}

void wxMainFrame::OnDoubleClick(wxMouseEvent& event) {
  // On a zoomed picture a double click brings back the whole picture; on a whole one it enlarges the pane.
  if (zoom_view_->DoubleClick(event.GetPosition())) return;
  ToggleMaximised(event.GetPosition());
}

void wxMainFrame::OnActivate(wxActivateEvent& event) {
  // Activated from the keyboard or by the program, not by a click into the window: the map window comes back
  // above the main window, where it was.
  // Restacked only: a raise that activated the map window would take the keyboard the user just brought back.
  if (event.GetActive() && map_ && map_->IsShown() && !wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY))
    tarvix::RaiseWithoutActivating(*map_);
  event.Skip();
}
