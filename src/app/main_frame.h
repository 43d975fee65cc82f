#pragma once
// The main window: the two video panes, the recording list, the playback bar and the telemetry display; closing it
// ends the program. It owns the viewer (both players, the list, the current recording) and shows the viewer's
// state: every change the viewer reports is rendered whole, on the GUI thread, from one snapshot.
#include <wx/string.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/main_window_commands.h"
#include "app/main_window_parts.h"
#include "clip/clip_request.h"
#include "platform/window_states.h"
#include "platform/mpris_service.h"
#include "platform/screensaver_inhibitor.h"
#include "playback/viewer_state.h"
#include "skin/skin_frame.h"
#include "skin/skin_list_owner.h"

class wxCaptureFrame;
class wxMapFrame;
class wxSetFrame;

namespace tarvix {
class CardPart;
class KeyListPart;
class OtherWindowsPart;
class PanesPart;
class SavingPart;
class ClipExportDialog;
class ClipMarks;
class DriveCatalog;
class DriveGraphsView;
class DriveListView;
class DriveTimelineView;
class ClipView;
class PlaybackNoteView;
class GSensorGraphView;
class IncidentView;
class MainWindowPart;
class PlaybackBar;
class Player;
class RecordingListView;
struct ShownState;
class TelemetryView;
class VideoPaneWindows;
class Viewer;
class WindowNote;
class ZoomView;
}  // namespace tarvix

// Sent to the main window each time it has shown a new state of the viewer.
wxDECLARE_EVENT(EVT_VIEWER_STATE_SHOWN, wxCommandEvent);

class wxMainFrame : public wxSkinFrame, public wxSkinListOwner {
 public:
  // Creates the window, the information window, every control of the control table (registered with the skin
  // engine under its skin name), then player 0 (front camera, with sound) and player 1 (rear camera, silent).
  explicit wxMainFrame(tarvix::AppContext& context);
  // Stops both players and destroys them, player 0 first, while the panes they draw into still exist.
  ~wxMainFrame() override;

  MainWindowParts& Parts() { return parts_; }
  wxCaptureFrame* InfoWindow() const { return parts_.info; }
  tarvix::Viewer& GetViewer() { return *viewer_; }
  // Player 0 shows videoplayer0 (front camera), player 1 videoplayer1 (rear camera).
  tarvix::Player& Player(int channel);

  // The map and settings windows, built after this one; their commands do nothing until then.
  void SetToolWindows(wxMapFrame* map, wxSetFrame* settings);
  // Shows each control of a pair (map buttons, mute buttons, unit pictures) and the homepage button as its
  // visibility rule says for the current state; the skin placed and showed them before.
  void ShowControlsOfState();

  // Carries out what a control (or a key) asks for; `value` is a slider's value.
  void Execute(tarvix::MainCommand command, int value = 0);

  // Where recordings are found: the card chosen at start-up (mount point; empty when there is none), the folder
  // whose recordings the list shows.
  void SetCardRoot(const wxString& card_root);
  void SetFolder(const wxString& folder);
  wxString GetCurrentFolder() const;
  // Makes a recording current and starts it in both players.
  void OpenRecording(const wxString& path, const wxString& name);
  // What the open commands do with the user's choice: a folder is listed and its first recording opened; a single
  // file is listed alone and opened when the user picks it.
  void ShowChosenFolder(const wxString& folder);
  void ShowChosenFile(const wxString& path);
  // A recording dropped on the window: listed alone and played.
  void OpenDroppedFile(const std::string& file);
  // A folder dropped on the window: listed as the open-folder command lists it, or, when it is laid out as a card
  // (Event, Rec or Parking), made the card and all of its recordings listed.
  void OpenDroppedFolder(const std::string& folder);

  // What the viewer shows now, as last rendered; and how many states were shown so far.
  const tarvix::ViewerState& ShownState() const { return shown_; }
  int ShownStates() const { return shown_count_; }
  wxString GetCurrentName() const;
  wxString GetCurrentPath() const;
  wxString GetSelectedName() const;

  // The file list reports clicks here (wxSkinListOwner).
  void SetSelectedName(const wxString& name) override;
  std::int64_t GetLastListActionTime() const override { return last_list_action_time_; }
  void SetLastListActionTime(std::int64_t ticks) override { last_list_action_time_ = ticks; }
  wxEvtHandler* GetListEventHandler() override { return this; }

  // Fits the loading bar between btn_play and btn_re.
  void LayoutLoadingBar();
  tarvix::GSensorGraphView& Graph();
  // The note over the front pane (recordings stepped over, commands that cannot run).
  tarvix::PlaybackNoteView& Note() { return *note_view_; }
  // Zoom and pan of the camera pictures.
  tarvix::ZoomView& Zoom() { return *zoom_view_; }
  // The card's incidents: their markers, keys and list.
  tarvix::IncidentView& Incidents() { return *incident_view_; }
  // The card's drives, grouped once for every view of them (the drive list, incidents, clips).
  tarvix::DriveCatalog& CardDrives() { return *card_drives_; }
  // The drive list, and the whole drive in the graphs and on the map.
  tarvix::DriveListView& DriveList() { return *drive_list_; }
  tarvix::DriveGraphsView& DriveGraphs() { return *drive_graphs_; }
  // The drive timeline while a drive plays (the incidents put their markers on it).
  tarvix::DriveTimelineView& DriveTimeline() { return *drive_timeline_; }

  // The two panes: their arrangement, the mirrored rear camera, a pane enlarged over the screen.
  tarvix::PanesPart& Panes() { return *panes_; }
  // The small panel listing the keys, shown or hidden (Escape hides it too).
  tarvix::KeyListPart& KeyList() { return *key_list_; }
  // Snapshots, the recording's export and the note that names what was saved.
  tarvix::SavingPart& Saving() { return *saving_; }
  // The short note over the top of the pictures that says where a saved file went, offers to show it in its
  // folder and goes away by itself (ShowFileNote; ShowNote for a passing text without a file).
  tarvix::WindowNote& FileNote() { return *file_note_; }
  // The clip part's export running, if any (Ctrl+E / Ctrl+Shift+E; see ClipView).
  tarvix::ClipExportDialog* GetClipDialog() const;
  // The outcome of the last clip export whose window went.
  const tarvix::ClipResult& GetLastClipResult() const;
  const tarvix::ClipMarks& GetClipMarks() const;
  // The memory card: the card shown, its coming and going, safe removal and formatting.
  tarvix::CardPart& Card() { return *card_; }
  // The map window's offset from this window, recorded by the map window whenever it moved.
  void RecordMapOffset();

  // A drag of this window starts from the map window's offset as the screen shows it then: both windows have long
  // been placed (also by a window manager), which a move event of the map window just shown does not promise.
  void OnSkinDragStart() override { RecordMapOffset(); }
  // A docked map window follows each step of a drag of this window.
  void OnSkinMove(const wxPoint& new_position, const wxPoint& grab_offset) override;

 protected:
  void OnSkinResize() override;

 private:
  void CreateParts();
  void BindCommands();
  void OnViewerChanged();
  void ShowViewerState();
  tarvix::ShownState VisibilityState() const;
  // Whether the button of a command shows in the normal layout (of a pair in one place, the one the state asks for).
  bool IsCommandShown(tarvix::MainCommand command) const;
  void OnMapShownChanged(bool shown);
  void OnMapPageLaidOut();

  void OnCommandEvent(wxCommandEvent& event, tarvix::MainCommand command);
  void OnMouse(wxMouseEvent& event);
  // Keys reach the window before the control with the focus sees them.
  bool IsKeyForThisWindow(const wxKeyEvent& event) const;
  void OnKey(wxKeyEvent& event);
  void OnFirstPaint(wxPaintEvent& event);
  void OnSizeLayout(wxSizeEvent& event);
  void OnListOpen(wxCommandEvent& event);
  void OnListSelect(wxCommandEvent& event);

  // --- The window's own (main_frame_commands.cpp) ---
  // Clicks over the panes (and the video drawn in them) reach this window, which enlarges a pane on a double click.
  void LetDoubleClicksThroughPanes();
  // The media-player interface on the session bus, driving the same commands as the buttons.
  void OfferToMediaKeys();
  tarvix::MprisState MediaKeysState(const tarvix::ViewerState& state) const;
  // The controls around the panes as the normal layout shows them, or hidden while a pane fills the screen.
  void ShowControlsOfLayout(bool normal);
  void OnLeftDownRaise(wxMouseEvent& event);
  void OnMoveEvent(wxMoveEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnActivate(wxActivateEvent& event);

  tarvix::AppContext& context_;
  MainWindowParts parts_;
  // The panes' windows for the players; they outlive the viewer.
  std::unique_ptr<tarvix::VideoPaneWindows> pane_windows_;
  std::unique_ptr<tarvix::Viewer> viewer_;
  std::unique_ptr<tarvix::PlaybackBar> playback_bar_;
  std::unique_ptr<tarvix::RecordingListView> list_view_;
  std::unique_ptr<tarvix::TelemetryView> telemetry_view_;
  std::unique_ptr<tarvix::ClipView> clip_view_;
  std::unique_ptr<tarvix::PlaybackNoteView> note_view_;
  std::unique_ptr<tarvix::ZoomView> zoom_view_;
  std::unique_ptr<tarvix::DriveTimelineView> drive_timeline_;
  std::unique_ptr<tarvix::IncidentView> incident_view_;
  std::unique_ptr<tarvix::DriveCatalog> card_drives_;
  std::unique_ptr<tarvix::DriveListView> drive_list_;
  std::unique_ptr<tarvix::DriveGraphsView> drive_graphs_;
  std::unique_ptr<tarvix::CardPart> card_;
  std::unique_ptr<tarvix::SavingPart> saving_;
  std::unique_ptr<tarvix::KeyListPart> key_list_;
  std::unique_ptr<tarvix::OtherWindowsPart> other_windows_;
  std::unique_ptr<tarvix::PanesPart> panes_;
  std::vector<tarvix::MainWindowPart*> parts_in_order_;
  wxMapFrame* map_ = nullptr;
  wxSetFrame* settings_ = nullptr;
  // The screensaver stays away while a recording plays.
  tarvix::ScreenSaverInhibitor screensaver_{"Tarvix", "Playing a recording"};
  // The desktop's media keys and sound menu.
  std::unique_ptr<tarvix::MprisService> media_keys_;

  // One hand-over from the viewer's threads: a change asks for one render on the GUI thread.
  std::atomic<bool> render_requested_{false};
  tarvix::ViewerState shown_;
  int shown_count_ = 0;

  bool first_paint_done_ = false;
  bool map_shown_ = false;
  std::int64_t last_list_action_time_ = 0;
  tarvix::WindowNote* file_note_ = nullptr;
};
