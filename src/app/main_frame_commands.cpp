// The main window's window commands: the map window and its buttons, the two panes' arrangement and the enlarged
// pane, snapshots, export, the settings, information and format buttons, the homepage, and keeping the map window
// beside and above the main window.
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <initializer_list>

#include "app/capture_frame.h"
#include "app/file_list_view.h"
#include "app/main_frame.h"
#include "app/pane_layout.h"
#include "app/tarvix_app.h"
#include "homepage_setting.h"
#include "library/export_copy.h"
#include "map/map_frame.h"
#include "platform/desktop_folder.h"
#include "platform/mouse_pass_through.h"
#include "playback/snapshot_players.h"
#include "playback/vlc_wrapper.h"
#include "settings/set_frame.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_vslider.h"

namespace {

wxRect ToWx(const tarvix::PaneRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

bool CanEnlargePane(int player_state) {
  return player_state == tarvix::kStatePlaying || player_state == tarvix::kStatePaused ||
         player_state == tarvix::kStateEnded;
}

// Before Init the commands only pass their events on.
template <typename Command>
void RunAfterInit(const TarvixApp* app, wxEvent& event, Command command) {
  if (app) {
    command();
  } else {
    event.Skip();
  }
}

void ShowBox(wxSkinButton* box, bool show) {
  if (box) box->Show(show);
}

}  // namespace

// --- Set-up ---

void wxMainFrame::MakeSaveFolders() {
  const std::optional<std::string> desktop = tarvix::DesktopFolder();
  const std::string program_folder = tarvix::ToFileName(app_->GetProgramFolder());
  // The snapshot folder lies inside the export folder: each call creates one level.
  const tarvix::SaveFolder export_folder = tarvix::MakeExportFolder(desktop, program_folder);
  const tarvix::SaveFolder capture_folder = tarvix::MakeCaptureFolder(desktop, program_folder);
  export_folder_ = export_folder.path;
  capture_folder_ = capture_folder.path;
  for (const tarvix::SaveFolder* folder : {&export_folder, &capture_folder}) {
    if (folder->creation_failed) wxLogError("Cannot create the folder %s", tarvix::FromFileName(folder->path));
  }
}

void wxMainFrame::LetDoubleClicksThroughPanes() {
  LetMouseThrough(*Parts()->videoplayer0);
  LetMouseThrough(*Parts()->videoplayer1);
}

wxMapFrame* wxMainFrame::MapWindow() const { return app_ ? app_->map_window.frame : nullptr; }

// --- Map window ---

void wxMainFrame::ShowMapWindow() {
  if (wxMapFrame* map = MapWindow()) map->ShowWithMapButtons();
}

void wxMainFrame::HideMapWindow() {
  if (wxMapFrame* map = MapWindow()) map->HideWithMapButtons();
}

void wxMainFrame::RecordMapOffset() {
  if (wxMapFrame* map = MapWindow()) map->RecordMapOffset();
}

void wxMainFrame::OnSkinMove(const wxPoint& new_position, const wxPoint&) {
  if (wxMapFrame* map = MapWindow()) map->FollowMainWindow(new_position);
}

// --- The two panes ---

void wxMainFrame::PlaceVideoPanes() {
  MainWindowParts& parts = *Parts();
  const tarvix::PaneRects rects = tarvix::PaneRectsForView(view_swapped_);
  parts.videoplayer0->SetSize(ToWx(rects.player0));
  parts.videoplayer1->SetSize(ToWx(rects.player1));
}

void wxMainFrame::ChangeView() {
  if (!app_) return;
  view_swapped_ = !view_swapped_;
  PlaceVideoPanes();
  MainWindowParts& parts = *Parts();
  // Hidden and shown again so that both panes are visible afterwards, also with nothing open.
  parts.videoplayer0->Hide();
  parts.videoplayer1->Hide();
  parts.videoplayer0->Show();
  parts.videoplayer1->Show();
}

void wxMainFrame::ToggleMaximised(const wxPoint& client_point) {
  if (!app_ || !CanEnlargePane(players_[0]->GetState())) return;
  MainWindowParts& parts = *Parts();
  if (pane_enlarged_) {
    pane_enlarged_ = false;
    PlaceVideoPanes();
    ShowControlsOfNormalLayout(true);
    return;
  }
  const tarvix::PaneArea area = tarvix::PaneAreaAt(client_point.x, client_point.y);
  if (area == tarvix::PaneArea::kNone) return;
  // The pane that now has the rectangle under the pointer.
  const bool player0_large = !view_swapped_;
  const bool enlarge_player0 = (area == tarvix::PaneArea::kLarge) == player0_large;
  wxWindow* enlarged = enlarge_player0 ? parts.videoplayer0 : parts.videoplayer1;
  wxWindow* other = enlarge_player0 ? parts.videoplayer1 : parts.videoplayer0;
  pane_enlarged_ = true;
  enlarged->SetSize(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
  other->SetSize(wxRect(0, 0, 0, 0));
  ShowControlsOfNormalLayout(false);
}

void wxMainFrame::ShowControlsOfNormalLayout(bool show) {
  MainWindowParts& p = *Parts();
  // The window fills the screen while a pane does; asked for directly, since the window manager may answer late.
  Maximize(!show);
  ShowBox(GetBox(kMaximizeBox), false);
  ShowBox(GetBox(kCloseBox), show);
  ShowBox(GetBox(kIconizeBox), show);
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           p.btn_folderopen, p.btn_fileopen, p.btn_filesave, p.btn_changeview, p.btn_setting, p.btn_map_off,
           p.btn_map_on, p.btn_info, p.btn_format, p.btn_1x, p.btn_2x, p.btn_3x, p.btn_4x, p.btn_volume,
           p.btn_volume_mute, p.btn_speed, p.btn_capture, p.btn_allfile, p.btn_normal, p.btn_event, p.btn_park,
           p.btn_play, p.btn_stop, p.btn_pause, p.btn_next, p.btn_re, p.sln_main_loading, p.sln_volume,
           p.img_gpsmph, p.img_gpskm, p.txt_filename, p.txt_filetype, p.btxt_play_hour, p.btxt_tot_hour,
           p.gsensor_bk, p.btxt_gsensor_x, p.btxt_gsensor_y, p.btxt_gsensor_z, p.btxt_gpsspeed, p.btxt_gpslat,
           p.btxt_gpslon, p.btn_sln_up, p.btn_sln_down, p.sln_file_list, p.img_list_listctrl,
           p.img_list_title_listctrl}) {
    if (control) control->Show(show);
  }
  LayoutLoadingBar();
}

// --- Snapshots and export ---

std::vector<std::string> wxMainFrame::CaptureSnapshots() {
  if (!app_) return {};
  const std::string shown_name = tarvix::ToFileName(Parts()->txt_filename->GetLabel());
  // Probing for free numbers must not fill the error log.
  wxLogNull quiet;
  return tarvix::CaptureSnapshots(*players_[0], *players_[1], capture_folder_, shown_name);
}

bool wxMainFrame::ExportCurrentRecording() {
  if (!app_ || current_path_.empty()) return false;
  const wxString shown_name = Parts()->txt_filename->GetLabel();
  if (tarvix::ExportRecording(tarvix::ToFileName(current_path_), export_folder_, tarvix::ToFileName(shown_name)))
    return true;
  wxMessageBox(wxString::Format("The recording %s could not be copied to %s.", shown_name,
                                tarvix::FromFileName(export_folder_)),
               "save", wxOK | wxICON_ERROR, this);
  return false;
}

// --- Other windows and the system ---

void wxMainFrame::OpenSettings() {
  if (app_ && app_->settings_window.frame) app_->settings_window.frame->Open();
}

void wxMainFrame::ShowInformation() {
  if (app_ && app_->main_window.info) app_->main_window.info->Show();
}

void wxMainFrame::FormatCard() {
  if (!app_) return;
  switch (tarvix::FormatFirstCard(app_->GetCardSystem(), format_tool_)) {
    case tarvix::FormatOutcome::NotInstalled:
      wxMessageBox(wxString::Format("No format tool is installed. Formatting the memory card needs the disk "
                                    "utility \"%s\".",
                                    wxString::FromUTF8(format_tool_.program)),
                   "format", wxOK | wxICON_WARNING, this);
      break;
    case tarvix::FormatOutcome::Failed:
      wxMessageBox(wxString::Format("The disk utility \"%s\" could not be started.",
                                    wxString::FromUTF8(format_tool_.program)),
                   "format", wxOK | wxICON_ERROR, this);
      break;
    case tarvix::FormatOutcome::Started:
    case tarvix::FormatOutcome::NoCard:
      break;
  }
}

void wxMainFrame::OpenHomepage() { wxLaunchDefaultBrowser(TARVIX_HOMEPAGE_VALUE); }

// --- Handlers ---

void wxMainFrame::OnLeftDownRaise(wxMouseEvent& event) {
  if (app_) app_->RaiseToolWindows();
  event.Skip();
}

void wxMainFrame::OnMoveEvent(wxMoveEvent& event) {
  if (!app_) event.Skip();
}

void wxMainFrame::OnMapOff(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { HideMapWindow(); });
}

void wxMainFrame::OnMapOn(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { ShowMapWindow(); });
}

void wxMainFrame::OnCapture(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { CaptureSnapshots(); });
}

void wxMainFrame::OnFileSave(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { ExportCurrentRecording(); });
}

void wxMainFrame::OnChangeView(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { ChangeView(); });
}

void wxMainFrame::OnSetting(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { OpenSettings(); });
}

void wxMainFrame::OnInfo(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { ShowInformation(); });
}

void wxMainFrame::OnFormat(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { FormatCard(); });
}

void wxMainFrame::OnHomepage(wxCommandEvent& event) {
  RunAfterInit(app_, event, [&] { OpenHomepage(); });
}

void wxMainFrame::OnMapResize(wxThreadEvent& event) {
  RunAfterInit(app_, event, [&] {
    if (wxMapFrame* map = MapWindow()) map->ResizePage();
  });
}

void wxMainFrame::OnDoubleClick(wxMouseEvent& event) {
  RunAfterInit(app_, event, [&] { ToggleMaximised(event.GetPosition()); });
}

void wxMainFrame::OnActivate(wxActivateEvent& event) {
  // Activated from the keyboard or by the program, not by a click into the window: the map window comes back
  // above the main window, where it was.
  wxMapFrame* map = MapWindow();
  if (event.GetActive() && map && map->IsShown() && !wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) map->Raise();
  event.Skip();
}
