// The main window's own handling around its parts: clicks let through the panes, the map window kept beside and
// above the main window, the controls shown around the panes in each layout, and the window's own mouse events.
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
#include "app/panes_part.h"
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

void ShowBox(wxSkinButton* box, bool show) {
  if (box) box->Show(show);
}

}  // namespace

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

// --- The controls around the panes ---

void wxMainFrame::ShowControlsOfLayout(bool show) {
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

// --- The clip, for the tests ---

const tarvix::ClipMarks& wxMainFrame::GetClipMarks() const { return clip_view_->Marks(); }
tarvix::ClipExportDialog* wxMainFrame::GetClipDialog() const { return clip_view_->ExportWindow(); }
const tarvix::ClipResult& wxMainFrame::GetLastClipResult() const { return clip_view_->LastResult(); }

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
  panes_->ToggleMaximised(event.GetPosition());
}

void wxMainFrame::OnActivate(wxActivateEvent& event) {
  // Activated from the keyboard or by the program, not by a click into the window: the map window comes back
  // above the main window, where it was.
  // Restacked only: a raise that activated the map window would take the keyboard the user just brought back.
  if (event.GetActive() && map_ && map_->IsShown() && !wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY))
    tarvix::RaiseWithoutActivating(*map_);
  event.Skip();
}
