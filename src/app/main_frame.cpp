#include "app/main_frame.h"

#include <wx/accel.h>
#include <wx/stattext.h>
#include <wx/textentry.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/capture_frame.h"
#include "app/card_part.h"
#include "app/clip_export_dialog.h"
#include "app/clip_view.h"
#include "app/drive_graphs_view.h"
#include "app/drive_timeline_view.h"
#include "app/drive_list_view.h"
#include "app/file_list_view.h"
#include "app/gsensor_graph_view.h"
#include "app/key_list_part.h"
#include "app/incident_view.h"
#include "app/main_window_controls.h"
#include "app/main_window_keys.h"
#include "app/other_windows_part.h"
#include "app/panes_part.h"
#include "app/playback_bar.h"
#include "app/playback_note_view.h"
#include "app/recording_list_view.h"
#include "app/saving_part.h"
#include "app/telemetry_view.h"
#include "app/video_pane.h"
#include "app/video_pane_windows.h"
#include "app/recording_drop_target.h"
#include "app/window_note.h"
#include "app/zoom_view.h"
#include "drive/drive_catalog.h"
#include "map/map_frame.h"
#include "platform/keys_without_focus.h"
#include "playback/channel_player.h"
#include "playback/viewer.h"
#include "settings/set_frame.h"
#include "settings/view_settings.h"
#include "skin/list_events.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_manager.h"
#include "skin/skin_vslider.h"

using tarvix::ControlKind;
using tarvix::ControlRow;
using tarvix::FromFileName;
using tarvix::MainCommand;
using tarvix::ToFileName;

wxDEFINE_EVENT(EVT_VIEWER_STATE_SHOWN, wxCommandEvent);

namespace {

constexpr long kMainStyle = wxMINIMIZE_BOX | wxCLOSE_BOX | wxNO_BORDER;
constexpr long kInfoStyle = wxDEFAULT_FRAME_STYLE | wxSIMPLE_BORDER;

int SliderValue(wxWindow* control, ControlKind kind) {
  if (kind == ControlKind::kListSlider) return static_cast<wxSkinVSlider*>(control)->GetValue();
  return static_cast<wxSkinFilledSlider*>(control)->GetValue();
}

// The key table's modifier bits of a key press.
int KeyModifiersOf(const wxKeyEvent& event) {
  int modifiers = tarvix::kNoModifier;
  if (event.ShiftDown()) modifiers |= tarvix::kShift;
  if (event.ControlDown()) modifiers |= tarvix::kCtrl;
  if (event.AltDown() || event.MetaDown()) modifiers |= tarvix::kOtherModifier;
  return modifiers;
}

// The character typed, 0 for none. The toolkit reports the key's unshifted character ('/' for '?'); the raw code
// is the X key symbol typed, which for the printable ASCII characters is the character itself.
int TypedCharacterOf(const wxKeyEvent& event) {
  const wxUint32 typed = event.GetRawKeyCode();
  if (typed >= 0x20 && typed <= 0x7e) return static_cast<int>(typed);
  return event.GetUnicodeKey() == WXK_NONE ? 0 : static_cast<int>(event.GetUnicodeKey());
}

}  // namespace

wxMainFrame::wxMainFrame(tarvix::AppContext& context)
    : wxSkinFrame(nullptr, wxID_ANY, "RAVAR EZA DARIRA", wxImage(), wxDefaultPosition, wxDefaultSize, kMainStyle,
                  "RAVAR EZA DARIRA"),
      context_(context) {
  SetBackgroundColour(wxColour(61, 61, 61));
  ShowTitle(false);
  parts_.frame = this;
  parts_.info = new wxCaptureFrame(this, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition, wxDefaultSize,
                                   kInfoStyle, "wxSkinFrame");
  tarvix::BuildMainWindowControls(*wxSkinManager::Get(), parts_, this);
  pane_windows_ = std::make_unique<tarvix::VideoPaneWindows>(*parts_.videoplayer0, *parts_.videoplayer1);
  viewer_ = pane_windows_->NewViewer();
  // The rear camera as the user last chose to see it.
  if (tarvix::ReadRearMirrored()) viewer_->SetRearMirrored(true);
  CreateParts();
  BindCommands();
  LetDoubleClicksThroughPanes();
  OfferToMediaKeys();
  file_note_ = new tarvix::WindowNote(this, [this] { return panes_->NoteArea(); });
  panes_->SetNote(*file_note_);
  saving_ = std::make_unique<tarvix::SavingPart>(*this, parts_, *viewer_, *zoom_view_, *file_note_);
  clip_view_->UseSaving(*saving_);
  parts_in_order_.push_back(saving_.get());
  SetDropTarget(new tarvix::RecordingDropTarget([this](const std::string& file) { OpenDroppedFile(file); },
                                                [this](const std::string& folder) { OpenDroppedFolder(folder); }));
  viewer_->SetChangeNotification([this] { OnViewerChanged(); });
  ShowViewerState();
}

wxMainFrame::~wxMainFrame() {
  card_.reset();
  // A clip export still running is cancelled, and its window goes while this window's members still exist.
  clip_view_.reset();
  saving_.reset();
  if (map_) map_->SetHooks({});
  incident_view_.reset();
  // The players stop and go while the panes they draw into still exist; nothing reports to this window after.
  viewer_.reset();
}

void wxMainFrame::CreateParts() {
  playback_bar_ = std::make_unique<tarvix::PlaybackBar>(parts_, *viewer_, *this);
  list_view_ = std::make_unique<tarvix::RecordingListView>(parts_, *viewer_, *this);
  // A card copied to the disk and opened with FOLDER or OPEN is the card, as one picked at start-up is.
  list_view_->SetCardFoundHandler([this](const std::string& card_root) { card_->UseCard(card_root); });
  telemetry_view_ = std::make_unique<tarvix::TelemetryView>(
      parts_, context_, *this, [this](const wxString& latitude, const wxString& longitude) {
        if (map_) map_->MoveMarker(latitude, longitude);
      });
  zoom_view_ = std::make_unique<tarvix::ZoomView>(parts_, *viewer_);
  clip_view_ =
      std::make_unique<tarvix::ClipView>(parts_, *viewer_, telemetry_view_->Graph(), *zoom_view_, *this, context_);
  note_view_ = std::make_unique<tarvix::PlaybackNoteView>(parts_);
  card_ = std::make_unique<tarvix::CardPart>(*this, *viewer_, context_, *note_view_, [this] { ShowViewerState(); });
  card_drives_ = std::make_unique<tarvix::DriveCatalog>();
  drive_list_ = std::make_unique<tarvix::DriveListView>(parts_, *viewer_, *card_drives_, context_);
  drive_graphs_ = std::make_unique<tarvix::DriveGraphsView>(
      parts_, *viewer_, context_, *telemetry_view_,
      [this](std::shared_ptr<const tarvix::TelemetryTrack> track) {
        if (map_) map_->ShowTrack(std::move(track));
      });
  clip_view_->FollowDriveGraphs(*drive_graphs_);
  drive_timeline_ = std::make_unique<tarvix::DriveTimelineView>(parts_, *viewer_);
  incident_view_ = std::make_unique<tarvix::IncidentView>(
      parts_, *viewer_, telemetry_view_->Graph(), *drive_graphs_, drive_timeline_->Timeline(), *this,
      tarvix::IncidentView::Hooks{[this](const std::string& text) { if (map_) map_->ShowIncidents(text); },
                                  [this] { return context_.speed_unit; },
                                  [this](const tarvix::ClipResult& result) {
                                    clip_view_->ShowResult(result, _("Clip saved"));
                                  }});
  // The drive parts before the file list and the telemetry, whose controls they take over while they show.
  parts_in_order_ = {playback_bar_.get(),   drive_list_.get(), list_view_.get(),  drive_graphs_.get(),
                     telemetry_view_.get(), clip_view_.get(),  note_view_.get(),  zoom_view_.get(),
                     incident_view_.get(),  card_.get(),       drive_timeline_.get()};
  panes_ = std::make_unique<tarvix::PanesPart>(
      *this, parts_, *viewer_, [this](bool normal) { ShowControlsOfLayout(normal); },
      [this] { return shown_.panes_shown; });
  parts_in_order_.push_back(panes_.get());
  key_list_ = std::make_unique<tarvix::KeyListPart>(*this);
  parts_in_order_.push_back(key_list_.get());
  other_windows_ = std::make_unique<tarvix::OtherWindowsPart>(*this, *parts_.info);
  parts_in_order_.push_back(other_windows_.get());
  Graph().SetSeekHandler([this](std::int64_t sample) {
    if (!drive_graphs_->SeekToGraphSample(sample)) viewer_->SeekToSample(static_cast<int>(sample));
    ShowViewerState();
  });
}

void wxMainFrame::BindCommands() {
  for (const ControlRow& row : tarvix::MainWindowRows()) {
    if (row.command == MainCommand::kNone) continue;
    const bool slider = row.kind == ControlKind::kListSlider || row.kind == ControlKind::kFilledSlider;
    const MainCommand command = row.command;
    Bind(slider ? wxEVT_SLIDER : wxEVT_BUTTON,
         [this, command](wxCommandEvent& event) { OnCommandEvent(event, command); }, row.id);
  }
  Bind(wxEVT_MOUSEWHEEL, &wxMainFrame::OnMouse, this);
  Bind(wxEVT_CHAR_HOOK, &wxMainFrame::OnKey, this);
  tarvix::KeepKeysWithoutFocus(*this);
  Bind(wxEVT_PAINT, &wxMainFrame::OnFirstPaint, this);
  Bind(wxEVT_SIZE, &wxMainFrame::OnSizeLayout, this);
  Bind(wxEVT_LEFT_DOWN, &wxMainFrame::OnLeftDownRaise, this);
  Bind(wxEVT_MOVE, &wxMainFrame::OnMoveEvent, this);
  Bind(wxEVT_LEFT_DCLICK, &wxMainFrame::OnDoubleClick, this);
  Bind(wxEVT_ACTIVATE, &wxMainFrame::OnActivate, this);
  Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) { panes_->OnIconize(event); });
  // The information window's own buttons.
  for (const ControlRow& row : tarvix::MainWindowRows()) {
    if (!row.in_info_window || row.command == MainCommand::kNone) continue;
    const MainCommand command = row.command;
    parts_.info->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) { Execute(command); }, row.id);
  }
  Bind(EVT_LIST_OPEN, &wxMainFrame::OnListOpen, this);
  Bind(EVT_LIST_SELECT, &wxMainFrame::OnListSelect, this);
}

tarvix::Player& wxMainFrame::Player(int channel) { return viewer_->Channel(channel); }

tarvix::GSensorGraphView& wxMainFrame::Graph() { return telemetry_view_->Graph(); }

void wxMainFrame::SetToolWindows(wxMapFrame* map, wxSetFrame* settings) {
  map_ = map;
  settings_ = settings;
  other_windows_->SetToolWindows(map, settings);
  panes_->SetToolWindows(map, settings);
  if (!map_) return;
  map_shown_ = map_->IsShown();
  map_->SetHooks({context_.raise_tool_windows,
                  // Queued: the page is driven from this window's own turn of the event loop.
                  [this] { CallAfter(&wxMainFrame::OnMapPageLaidOut); },
                  [this](bool shown) { OnMapShownChanged(shown); },
                  [this](int sample) {
                    if (!drive_graphs_->SeekToMapSample(sample)) viewer_->SeekToSample(sample);
                  }});
  map_->ShowTrack(drive_graphs_->MapTrack());
}

// --- Commands ---

void wxMainFrame::OnCommandEvent(wxCommandEvent& event, MainCommand command) {
  const ControlRow* row = nullptr;
  for (const ControlRow& candidate : tarvix::MainWindowRows()) {
    if (candidate.id == event.GetId() && candidate.command == command) row = &candidate;
  }
  int value = 0;
  if (row && (row->kind == ControlKind::kListSlider || row->kind == ControlKind::kFilledSlider)) {
    value = SliderValue(ControlOf(parts_, *row), row->kind);
    event.Skip();  // the slider's own handling goes on
  }
  Execute(command, value);
}

void wxMainFrame::Execute(MainCommand command, int value) {
  for (tarvix::MainWindowPart* part : parts_in_order_) {
    if (part->Execute(command, value)) break;
  }
  // What the command changed shows at once, not a turn of the event loop later.
  ShowViewerState();
}

void wxMainFrame::SetCardRoot(const wxString& card_root) { card_->UseCard(ToFileName(card_root)); }

void wxMainFrame::SetFolder(const wxString& folder) { viewer_->Recordings().SetFolder(ToFileName(folder)); }

wxString wxMainFrame::GetCurrentFolder() const { return FromFileName(viewer_->Recordings().Folder()); }

void wxMainFrame::OpenRecording(const wxString& path, const wxString& name) {
  viewer_->OpenRecording(ToFileName(path), ToFileName(name));
  ShowViewerState();
}

void wxMainFrame::ShowChosenFolder(const wxString& folder) {
  list_view_->ShowChosenFolder(ToFileName(folder));
  ShowViewerState();
}

void wxMainFrame::OfferToMediaKeys() {
  const auto playing = [this] { return viewer_->State().front_state == tarvix::kStatePlaying; };
  tarvix::MprisCommands commands;
  commands.play = [this, playing] { if (!playing()) Execute(MainCommand::kPlayPause); };
  commands.pause = [this, playing] { if (playing()) Execute(MainCommand::kPlayPause); };
  commands.play_pause = [this] { Execute(MainCommand::kPlayPause); };
  commands.stop = [this] { Execute(MainCommand::kStop); };
  commands.next = [this] { Execute(MainCommand::kNext); };
  commands.previous = [this] { Execute(MainCommand::kPrevious); };
  commands.raise = [this] {
    if (IsIconized()) Iconize(false);
    Raise();
  };
  commands.quit = [this] { Close(); };
  commands.position_us = [this] { return std::max<std::int64_t>(viewer_->Now().time_ms, 0) * 1000; };
  media_keys_ = std::make_unique<tarvix::MprisService>(std::move(commands));
}

tarvix::MprisState wxMainFrame::MediaKeysState(const tarvix::ViewerState& state) const {
  tarvix::MprisState shown;
  if (state.front_state == tarvix::kStatePlaying) shown.status = tarvix::MprisState::Status::kPlaying;
  if (state.front_state == tarvix::kStatePaused) shown.status = tarvix::MprisState::Status::kPaused;
  shown.title = state.current_name;
  shown.path = state.current_path;
  shown.track = state.opens;
  shown.length_us = state.duration_ms * 1000;
  return shown;
}

void wxMainFrame::OpenDroppedFile(const std::string& file) {
  // Listed alone, as the open-file command lists it, and played: it was dropped to be watched.
  ShowChosenFile(FromFileName(file));
  OpenRecording(FromFileName(file), FromFileName(std::filesystem::path(file).filename().string()));
}

void wxMainFrame::OpenDroppedFolder(const std::string& folder) {
  std::error_code error;
  for (const char* kind : {"Event", "Rec", "Parking"}) {
    if (std::filesystem::is_directory(std::filesystem::path(folder) / kind, error)) {
      // A card (or its copy): the list buttons show it from now on, and all of it is listed.
      card_->UseCard(folder);
      Execute(MainCommand::kAllFiles);
      return;
    }
  }
  ShowChosenFolder(FromFileName(folder));
}

void wxMainFrame::ShowChosenFile(const wxString& path) {
  list_view_->ShowChosenFile(ToFileName(path));
  ShowViewerState();
}

wxString wxMainFrame::GetCurrentName() const { return FromFileName(viewer_->State().current_name); }
wxString wxMainFrame::GetCurrentPath() const { return FromFileName(viewer_->State().current_path); }
wxString wxMainFrame::GetSelectedName() const { return FromFileName(viewer_->State().selected_name); }

void wxMainFrame::SetSelectedName(const wxString& name) { viewer_->SelectRow(ToFileName(name)); }

void wxMainFrame::OnListSelect(wxCommandEvent&) { ShowViewerState(); }

void wxMainFrame::OnListOpen(wxCommandEvent&) {
  viewer_->OpenPickedRow(viewer_->State().selected_name);
  ShowViewerState();
}

// --- Showing the viewer's state ---

void wxMainFrame::OnViewerChanged() {
  // Any thread. Changes that come while a render is pending join it.
  // A command that rendered meanwhile took the change along: it is not shown twice.
  if (!render_requested_.exchange(true)) CallAfter([this] {
    if (render_requested_) ShowViewerState();
  });
}

void wxMainFrame::ShowViewerState() {
  render_requested_ = false;
  const tarvix::ViewerState state = viewer_->Sync();
  for (tarvix::MainWindowPart* part : parts_in_order_) part->Render(state, shown_);
  if (state.panes_shown != shown_.panes_shown) {
    panes_->ShowVideoPanes(state.panes_shown);
    // Stopped: the whole window is drawn again where the video was.
    if (!state.panes_shown) Refresh();
  }
  screensaver_.SetInhibited(state.front_state == tarvix::kStatePlaying);
  if (media_keys_) media_keys_->Publish(MediaKeysState(state));
  shown_ = state;
  ShowControlsOfState();
  ++shown_count_;
  wxCommandEvent shown(EVT_VIEWER_STATE_SHOWN, GetId());
  shown.SetEventObject(this);
  GetEventHandler()->AddPendingEvent(shown);
}

tarvix::ShownState wxMainFrame::VisibilityState() const {
  const tarvix::ViewerState state = viewer_->State();
  return {state.panes_shown, map_shown_, state.muted, context_.speed_unit == tarvix::SpeedUnit::kKmh};
}

void wxMainFrame::ShowControlsOfState() {
  if (panes_->IsPaneEnlarged()) return;
  const tarvix::ShownState state = VisibilityState();
  for (const ControlRow& row : tarvix::MainWindowRows()) {
    // The panes follow the opening and stopping of recordings (and the view commands), the others always show.
    if (row.shown == tarvix::Shown::kAlways || row.shown == tarvix::Shown::kWithVideo) continue;
    wxWindow* control = ControlOf(parts_, row);
    const bool show = tarvix::IsShown(row.shown, state);
    if (control && control->IsShown() != show) control->Show(show);
  }
}

bool wxMainFrame::IsCommandShown(MainCommand command) const {
  const tarvix::ShownState state = VisibilityState();
  for (const ControlRow& row : tarvix::MainWindowRows()) {
    if (row.command == command && !row.in_info_window) return tarvix::IsShown(row.shown, state);
  }
  return true;
}

void wxMainFrame::OnMapShownChanged(bool shown) {
  map_shown_ = shown;
  ShowControlsOfState();
}

void wxMainFrame::OnMapPageLaidOut() {
  if (!map_) return;
  map_->ResizePage();
  if (shown_.has_fix) telemetry_view_->ShowPosition(shown_);
}

// --- Layout and mouse ---

void wxMainFrame::LayoutLoadingBar() {
  const wxRect play = parts_.btn_play->GetRect();
  const int width = parts_.btn_mark_in->GetPosition().x - play.x - play.width - 35;
  if (width > 0) {
    const wxRect bar = parts_.sln_main_loading->GetRect();
    parts_.sln_main_loading->SetSize(bar.x, bar.y, width, bar.height);
  }
}

void wxMainFrame::OnSkinResize() { LayoutLoadingBar(); }

void wxMainFrame::OnFirstPaint(wxPaintEvent& event) {
  if (!first_paint_done_) {
    first_paint_done_ = true;
    LayoutLoadingBar();
  }
  event.Skip();
}

void wxMainFrame::OnSizeLayout(wxSizeEvent& event) {
  LayoutLoadingBar();
  event.Skip();
}

void wxMainFrame::OnMouse(wxMouseEvent& event) {
  // The wheel zooms the picture under the pointer, and scrolls the file list wherever else the pointer is over the
  // window; the frame's own dragging and resizing still see every mouse event.
  const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL && zoom_view_->Wheel(event.GetPosition(), notches)) {
    event.Skip();
    return;
  }
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
    if (drive_list_->Wheel(event.GetWheelRotation())) {
    } else if (event.GetWheelRotation() > 0) {
      list_view_->ScrollListUp();
    } else if (event.GetWheelRotation() < 0) {
      list_view_->ScrollListDown();
    }
  }
  event.Skip();
}

// Keys typed into another window (the map's page, a text field of the map or settings window, a dialog) reach this
// window too, passed on from window to parent; they are that window's, and so is every key of a text field.
bool wxMainFrame::IsKeyForThisWindow(const wxKeyEvent& event) const {
  wxWindow* typed_into = wxDynamicCast(event.GetEventObject(), wxWindow);
  if (!typed_into) typed_into = wxWindow::FindFocus();
  if (!typed_into) return true;
  if (wxGetTopLevelParent(typed_into) != this) return false;
  return dynamic_cast<wxTextEntry*>(typed_into) == nullptr;
}

void wxMainFrame::OnKey(wxKeyEvent& event) {
  if (!IsKeyForThisWindow(event)) {
    event.Skip();
    return;
  }
  const int modifiers = KeyModifiersOf(event);
  const int character = TypedCharacterOf(event);
  if (event.GetKeyCode() == WXK_ESCAPE && key_list_->IsShown()) {
    key_list_->Toggle();
    return;
  }
  // Escape leaves full screen, as everywhere on the desktop.
  if (event.GetKeyCode() == WXK_ESCAPE && modifiers == tarvix::kNoModifier && panes_->IsPaneEnlarged()) {
    panes_->RestoreNormalLayout();
    return;
  }
  const MainCommand command =
      tarvix::FindKey(event.GetKeyCode(), character, modifiers, [this](MainCommand c) { return IsCommandShown(c); });
  if (command == MainCommand::kNone) {
    event.Skip();
    return;
  }
  Execute(command);
}
