#include "app/main_frame.h"

#include <wx/stattext.h>

#include "app/file_list_view.h"
#include "app/main_window_controls.h"
#include "app/open_dialogs.h"
#include "app/program_events.h"
#include "app/tarvix_app.h"
#include "app/video_pane.h"
#include "library/card_discovery.h"
#include "library/recording_name.h"
#include "playback/vlc_wrapper.h"
#include "skin/list_events.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_vslider.h"
#include "telemetry/telemetry_texts.h"

using tarvix::FromFileName;
using tarvix::Recording;
using tarvix::RecordingList;
using tarvix::ToFileName;

// Rows in the order the toolkit searches them; playback, view, map, settings and telemetry commands join here.
// clang-format off
wxBEGIN_EVENT_TABLE(wxMainFrame, wxSkinFrame)
  EVT_MOUSE_EVENTS(wxMainFrame::OnMouse)
  EVT_BUTTON(tarvix::kIdAllFiles, wxMainFrame::OnAllFiles)
  EVT_BUTTON(tarvix::kIdNormal, wxMainFrame::OnNormal)
  EVT_BUTTON(tarvix::kIdEvent, wxMainFrame::OnEvent)
  EVT_BUTTON(tarvix::kIdParking, wxMainFrame::OnParking)
  EVT_BUTTON(tarvix::kIdFileOpen, wxMainFrame::OnFileOpen)
  EVT_BUTTON(tarvix::kIdFolderOpen, wxMainFrame::OnFolderOpen)
  EVT_SLIDER(tarvix::kIdFileListSlider, wxMainFrame::OnFileListSlider)
  EVT_BUTTON(tarvix::kIdListUp, wxMainFrame::OnListUp)
  EVT_BUTTON(tarvix::kIdListDown, wxMainFrame::OnListDown)
  EVT_COMMAND(wxID_ANY, EVT_LIST_OPEN, wxMainFrame::OnListOpen)
  EVT_COMMAND(wxID_ANY, EVT_LIST_SELECT, wxMainFrame::OnListSelect)
  // Playback and telemetry display (main_frame_playback.cpp).
  EVT_PAINT(wxMainFrame::OnFirstPaint)
  EVT_SIZE(wxMainFrame::OnSizeLayout)
  EVT_BUTTON(tarvix::kIdPlay, wxMainFrame::OnPlayPause)
  EVT_BUTTON(tarvix::kIdStop, wxMainFrame::OnStop)
  EVT_BUTTON(tarvix::kIdPause, wxMainFrame::OnPlayPause)
  EVT_BUTTON(tarvix::kIdNext, wxMainFrame::OnNext)
  EVT_BUTTON(tarvix::kIdPrevious, wxMainFrame::OnPrevious)
  EVT_BUTTON(tarvix::kIdRateHalf, wxMainFrame::OnRate)
  EVT_BUTTON(tarvix::kIdRateOne, wxMainFrame::OnRate)
  EVT_BUTTON(tarvix::kIdRateOneAndHalf, wxMainFrame::OnRate)
  EVT_BUTTON(tarvix::kIdRateTwo, wxMainFrame::OnRate)
  EVT_BUTTON(tarvix::kIdVolume, wxMainFrame::OnMute)
  EVT_BUTTON(tarvix::kIdVolumeMute, wxMainFrame::OnEndMute)
  EVT_BUTTON(tarvix::kIdSpeedUnit, wxMainFrame::OnSpeedUnit)
  EVT_SLIDER(tarvix::kIdLoadingBar, wxMainFrame::OnSeek)
  EVT_SLIDER(tarvix::kIdVolumeSlider, wxMainFrame::OnVolume)
  EVT_PROGRAM_EVENT(EVT_PLAY_NEXT, wxMainFrame::OnPlayNextEvent)
  EVT_PROGRAM_EVENT(EVT_GPS_POSITION, wxMainFrame::OnGpsPosition)
  EVT_PROGRAM_EVENT(EVT_TIME_DISPLAY, wxMainFrame::OnTimeDisplay)
  EVT_PROGRAM_EVENT(EVT_GSENSOR_VALUES, wxMainFrame::OnGsensorValues)
  EVT_PROGRAM_EVENT(EVT_GSENSOR_GRAPH, wxMainFrame::OnGsensorGraph)
  // End of playback and telemetry display.
  // Window commands (main_frame_commands.cpp): raising the tool windows, moves, map, capture, export, view,
  // settings, information, format, homepage, the map page's size, enlarging a pane, activation.
  EVT_LEFT_DOWN(wxMainFrame::OnLeftDownRaise)
  EVT_MOVE(wxMainFrame::OnMoveEvent)
  EVT_BUTTON(tarvix::kIdMapOff, wxMainFrame::OnMapOff)
  EVT_BUTTON(tarvix::kIdMapOn, wxMainFrame::OnMapOn)
  EVT_BUTTON(tarvix::kIdCapture, wxMainFrame::OnCapture)
  EVT_BUTTON(tarvix::kIdFileSave, wxMainFrame::OnFileSave)
  EVT_BUTTON(tarvix::kIdChangeView, wxMainFrame::OnChangeView)
  EVT_BUTTON(tarvix::kIdSetting, wxMainFrame::OnSetting)
  EVT_BUTTON(tarvix::kIdInfo, wxMainFrame::OnInfo)
  EVT_BUTTON(tarvix::kIdFormat, wxMainFrame::OnFormat)
  EVT_BUTTON(tarvix::kIdHomepage, wxMainFrame::OnHomepage)
  wx__DECLARE_EVT1(EVT_MAP_RESIZE, wxID_ANY, wxThreadEventHandler(wxMainFrame::OnMapResize))
  EVT_LEFT_DCLICK(wxMainFrame::OnDoubleClick)
  EVT_ACTIVATE(wxMainFrame::OnActivate)
  // End of the window commands.
wxEND_EVENT_TABLE()
// clang-format on

wxMainFrame::wxMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxSkinFrame(parent, id, title, background, pos, size, style, name) {
  players_[0] = std::make_unique<tarvix::VLCWrapper>(0);
  players_[1] = std::make_unique<tarvix::VLCWrapper>(1);
  // Every run starts showing km/h.
  tarvix::SetSpeedUnit(tarvix::SpeedUnit::kKmh);
}

wxMainFrame::~wxMainFrame() {
  // The callbacks of each player use the other one: neither may run once the first is gone.
  for (auto& player : players_) player->DetachEvents();
  players_[0].reset();
  players_[1].reset();
}

void wxMainFrame::Init(TarvixApp* app) {
  app_ = app;
  MainWindowParts& parts = *Parts();
  players_[0]->SetXWindow(tarvix::NativeVideoWindow(*parts.videoplayer0));
  players_[1]->SetXWindow(tarvix::NativeVideoWindow(*parts.videoplayer1));
  SetUpPlayers();
  MakeSaveFolders();
  LetDoubleClicksThroughPanes();
}

MainWindowParts* wxMainFrame::Parts() const { return app_ != nullptr ? &app_->main_window : nullptr; }

void wxMainFrame::SetCardRoot(const wxString& card_root) { recordings_.SetCardRoot(ToFileName(card_root)); }

void wxMainFrame::SetFolder(const wxString& folder) { recordings_.SetFolder(ToFileName(folder)); }

wxString wxMainFrame::GetCurrentFolder() const { return FromFileName(recordings_.Folder()); }

// --- The file list ---

void wxMainFrame::ShowListedRows() {
  MainWindowParts& parts = *Parts();
  tarvix::ShowListRows(*parts.img_list_listctrl, recordings_.Rows());
  // A new list starts at its top, and so does its scroll bar.
  parts.sln_file_list->SetValue(0);
  parts.sln_file_list->Refresh();
}

void wxMainFrame::ShowList(Recording (RecordingList::*fill)()) {
  if (!app_) return;
  Parts()->img_list_listctrl->SetXOffset(0);
  const Recording first = (recordings_.*fill)();
  ShowListedRows();
  OpenRecording(FromFileName(first.path), FromFileName(first.name));
}

void wxMainFrame::ShowAllRecordings() { ShowList(&RecordingList::ShowAll); }
void wxMainFrame::ShowNormalRecordings() { ShowList(&RecordingList::ShowNormal); }
void wxMainFrame::ShowEventRecordings() { ShowList(&RecordingList::ShowEvent); }
void wxMainFrame::ShowParkingRecordings() { ShowList(&RecordingList::ShowParking); }

void wxMainFrame::ShowChosenFolder(const wxString& folder) {
  if (!app_) return;
  Parts()->img_list_listctrl->SetXOffset(0);
  const Recording first = recordings_.ShowFolder(ToFileName(folder));
  ShowListedRows();
  OpenRecording(FromFileName(first.path), FromFileName(first.name));
}

void wxMainFrame::ShowChosenFile(const wxString& path) {
  if (!app_) return;
  Parts()->img_list_listctrl->SetXOffset(0);
  const std::string bytes = ToFileName(path);
  const std::size_t slash = bytes.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : bytes.substr(0, slash);
  const std::string name = slash == std::string::npos ? bytes : bytes.substr(slash + 1);
  recordings_.ShowFile(folder, name);
  ShowListedRows();
}

void wxMainFrame::SyncListToSlider() {
  if (MainWindowParts* parts = Parts()) tarvix::SyncListToSlider(*parts->img_list_listctrl, *parts->sln_file_list);
}

void wxMainFrame::ScrollListUp() {
  if (MainWindowParts* parts = Parts()) tarvix::ScrollListUp(*parts->img_list_listctrl, *parts->sln_file_list);
}

void wxMainFrame::ScrollListDown() {
  if (MainWindowParts* parts = Parts()) tarvix::ScrollListDown(*parts->img_list_listctrl, *parts->sln_file_list);
}

// --- The current recording ---

void wxMainFrame::ShowVideoPanes(bool show) {
  MainWindowParts& parts = *Parts();
  parts.videoplayer0->Show(show);
  parts.videoplayer1->Show(show);
}

void wxMainFrame::StopPlayers() {
  players_[0]->Stop();
  players_[1]->Stop();
  StartNewPlayback();
}

void wxMainFrame::ResetGsensorTexts() {
  MainWindowParts& parts = *Parts();
  const tarvix::GSensorTexts texts = tarvix::GSensorResetTexts();
  parts.btxt_gsensor_x->SetLabel(texts.x);
  parts.btxt_gsensor_y->SetLabel(texts.y);
  parts.btxt_gsensor_z->SetLabel(texts.z);
}

void wxMainFrame::OpenRecording(const wxString& path, const wxString& name) {
  if (!app_) return;
  MainWindowParts& parts = *Parts();
  parts.sln_main_loading->SetMax(100);
  parts.sln_main_loading->SetValue(0);
  ShowVideoPanes(false);
  const std::string name_bytes = ToFileName(name);
  parts.txt_filename->SetLabel(name);
  parts.txt_filetype->SetLabel(wxString::FromUTF8(tarvix::KindText(tarvix::KindLetter(name_bytes))));
  current_name_ = name;
  current_path_ = FromFileName(recordings_.PathToOpen(ToFileName(path), name_bytes));
  parts.img_list_listctrl->SetSelection(parts.img_list_listctrl->FindRow(wxSkinListCtrl::kHitColumn, name));
  telemetry_.gsensor.index = -1;

  const std::string path_bytes = ToFileName(current_path_);
  if (!players_[0]->Open(path_bytes, name_bytes)) {
    // Nothing of the previous recording may go on playing unseen behind the hidden panes.
    StopPlayers();
    selected_name_.clear();
    wxQueueEvent(this, new wxThreadEvent(EVT_TIME_DISPLAY));
    return;
  }
  players_[1]->Open(path_bytes, name_bytes);
  StartNewPlayback();
  players_[0]->Play();
  players_[1]->Play();
  // The telemetry of the recording is loaded for display here: its first position, then the G-sensor graph, whose
  // drawing shows the panes again. Until then, and for a recording without G-sensor records, they are shown now.
  ShowVideoPanes(true);
  PostTelemetryOnOpen();
}

void wxMainFrame::PlayNext() {
  if (!app_) return;
  ResetGsensorTexts();
  StopPlayers();
  const Recording next = recordings_.Next(ToFileName(current_name_));
  if (next.empty()) return;
  OpenRecording(FromFileName(next.path), FromFileName(next.name));
}

void wxMainFrame::PlayPrevious() {
  if (!app_) return;
  ResetGsensorTexts();
  StopPlayers();
  const Recording previous = recordings_.Previous(ToFileName(current_name_));
  if (previous.empty()) return;
  OpenRecording(FromFileName(previous.path), FromFileName(previous.name));
}

// --- Handlers ---

void wxMainFrame::OnMouse(wxMouseEvent& event) {
  // The wheel scrolls the file list wherever the pointer is over the window; the frame's own dragging and
  // resizing still see every mouse event.
  if (app_ && event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
    if (event.GetWheelRotation() > 0) ScrollListUp();
    if (event.GetWheelRotation() < 0) ScrollListDown();
  }
  event.Skip();
}

void wxMainFrame::OnAllFiles(wxCommandEvent&) { ShowAllRecordings(); }
void wxMainFrame::OnNormal(wxCommandEvent&) { ShowNormalRecordings(); }
void wxMainFrame::OnEvent(wxCommandEvent&) { ShowEventRecordings(); }
void wxMainFrame::OnParking(wxCommandEvent&) { ShowParkingRecordings(); }

void wxMainFrame::OnFileOpen(wxCommandEvent&) {
  if (!app_) return;
  const auto path = tarvix::AskForRecordingFile(this, FromFileName(tarvix::DefaultOpenFolder()));
  if (path) ShowChosenFile(*path);
}

void wxMainFrame::OnFolderOpen(wxCommandEvent&) {
  if (!app_) return;
  if (const auto folder = tarvix::AskForFolder(this)) ShowChosenFolder(*folder);
}

void wxMainFrame::OnFileListSlider(wxCommandEvent& event) {
  SyncListToSlider();
  event.Skip();
}

void wxMainFrame::OnListUp(wxCommandEvent&) { ScrollListUp(); }
void wxMainFrame::OnListDown(wxCommandEvent&) { ScrollListDown(); }

void wxMainFrame::OnListSelect(wxCommandEvent&) {
  if (!app_) return;
  wxSkinListCtrl& list = *Parts()->img_list_listctrl;
  list.SetSelection(list.FindRow(wxSkinListCtrl::kHitColumn, selected_name_));
}

void wxMainFrame::OnListOpen(wxCommandEvent&) {
  if (!app_) return;
  const wxString name = selected_name_;
  const wxString path = FromFileName(recordings_.PathOfPicked(ToFileName(name)));
  StopPlayers();
  OpenRecording(path, name);
}
