#pragma once
// The main window: the two video panes, the file list, the playback controls and the telemetry display live in it;
// closing it ends the program. It owns the two players and the list of recordings, and has one current recording.
#include <wx/bitmap.h>
#include <wx/string.h>
#include <vlc/vlc.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/recording_list.h"
#include "platform/format_tool.h"
#include "skin/skin_frame.h"
#include "skin/skin_list_owner.h"
#include "telemetry/telemetry_sample.h"

class TarvixApp;
class wxMapFrame;
struct MainWindowParts;

namespace tarvix {
class VLCWrapper;
}

class wxMainFrame : public wxSkinFrame, public wxSkinListOwner {
 public:
  // Creates player 0 (front camera, with sound) and then player 1 (rear camera, silent).
  wxMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background = wxImage(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));
  // Stops both players and destroys them, player 0 first, while the panes they draw into still exist.
  ~wxMainFrame() override;

  // Attaches the application object, through which the handlers reach every control, and gives each player its
  // pane to draw into. Before Init the window opens nothing and the commands do nothing.
  void Init(TarvixApp* app);
  TarvixApp* GetApp() const { return app_; }

  // Player 0 shows videoplayer0 (front camera), player 1 videoplayer1 (rear camera).
  tarvix::VLCWrapper& Player(int channel) { return *players_[channel]; }

  // Where recordings are found: the card chosen at start-up (mount point; empty when there is none), the folder
  // whose recordings the list shows, and the list itself.
  void SetCardRoot(const wxString& card_root);
  void SetFolder(const wxString& folder);
  wxString GetCurrentFolder() const;
  const tarvix::RecordingList& Recordings() const { return recordings_; }

  // The list buttons: all recordings of the card by time, continuous, event and parking recordings. Each fills the
  // list and opens its first recording.
  void ShowAllRecordings();
  void ShowNormalRecordings();
  void ShowEventRecordings();
  void ShowParkingRecordings();
  // What the open commands do with the user's choice: a folder is listed and its first recording opened; a single
  // file is listed alone and opened when the user picks it.
  void ShowChosenFolder(const wxString& folder);
  void ShowChosenFile(const wxString& path);

  // Makes a recording current: shows its name and kind, selects its row, opens it in both players and starts them.
  // Outside a folder list the path is found again from the name on the card.
  void OpenRecording(const wxString& path, const wxString& name);
  // Stop both players and open the neighbouring recording of the list, wrapping around at both ends.
  void PlayNext();
  void PlayPrevious();

  const wxString& GetCurrentName() const { return current_name_; }
  const wxString& GetCurrentPath() const { return current_path_; }
  const wxString& GetSelectedName() const { return selected_name_; }

  // The file list's scrolling: after the slider moved, and one step up or down (buttons and mouse wheel).
  void SyncListToSlider();
  void ScrollListUp();
  void ScrollListDown();

  // The file list reports clicks here (wxSkinListOwner).
  void SetSelectedName(const wxString& name) override { selected_name_ = name; }
  std::int64_t GetLastListActionTime() const override { return last_list_action_time_; }
  void SetLastListActionTime(std::int64_t ticks) override { last_list_action_time_ = ticks; }
  wxEvtHandler* GetListEventHandler() override { return this; }

  // --- Playback and telemetry display ---
  // Fits the loading bar between btn_play and btn_re, then redraws the G-sensor graph where its marker stood.
  void LayoutLoadingBar();
  // Draws the G-sensor graph of player 0's recording with the marker at sample `index` into the window at
  // (97, 450); nothing for a recording without G-sensor records.
  void DrawGSensorGraph(int index);
  // Switches the speed text between km/h and mph (from the next position shown) and swaps the unit pictures.
  void ToggleSpeedUnit();
  // Where the graph is copied in the client area.
  static constexpr int kGraphLeft = 97;
  static constexpr int kGraphTop = 450;

 protected:
  void OnSkinResize() override;
  // The frame's own paint, then the last graph drawn, so that it survives being covered while nothing plays.
  void OnPaint(wxPaintEvent& event) override;

 private:
  // Player set-up of Init: saved volume, event callbacks, output windows.
  void SetUpPlayers();
  // The players' event callbacks (media library's event threads): keep the other player in step, and hand the
  // sample of player 0's position to the GUI thread inside the posted events.
  static void OnPlayer0Event(const libvlc_event_t* event, void* frame);
  static void OnPlayer1Event(const libvlc_event_t* event, void* frame);
  void PostTelemetryOfPosition();
  // Posts an event of the current playback; events of a playback since stopped or replaced are dropped.
  void PostPlaybackEvent(wxEventType type);
  bool IsStale(const wxThreadEvent& event) const;
  // After both players stopped or took a new recording: what the callbacks posted before belongs to the past.
  void StartNewPlayback() { ++playback_serial_; }
  void PostTelemetryOnOpen();
  void ShowPosition();
  void ShowSample();
  void ShowTimeAt(float position);

  void OnFirstPaint(wxPaintEvent& event);
  void OnSizeLayout(wxSizeEvent& event);
  void OnPlayPause(wxCommandEvent& event);
  void OnStop(wxCommandEvent& event);
  void OnNext(wxCommandEvent& event);
  void OnPrevious(wxCommandEvent& event);
  void OnRate(wxCommandEvent& event);
  void OnMute(wxCommandEvent& event);
  void OnEndMute(wxCommandEvent& event);
  void OnSpeedUnit(wxCommandEvent& event);
  void OnSeek(wxCommandEvent& event);
  void OnVolume(wxCommandEvent& event);
  void OnPlayNextEvent(wxThreadEvent& event);
  void OnGpsPosition(wxThreadEvent& event);
  void OnTimeDisplay(wxThreadEvent& event);
  void OnGsensorValues(wxThreadEvent& event);
  void OnGsensorGraph(wxThreadEvent& event);

  int saved_volume_ = 0;          // restored when muting ends
  wxBitmap graph_bitmap_;         // the G-sensor graph as last drawn
  // Counts stops and opens; the callbacks tag their events with it (0: untagged, always current).
  std::atomic<int> playback_serial_{1};
  // --- end of playback and telemetry display ---

 private:
  MainWindowParts* Parts() const;
  void ShowList(tarvix::Recording (tarvix::RecordingList::*fill)());
  void ShowListedRows();
  void ShowVideoPanes(bool show);
  void StopPlayers();
  void ResetGsensorTexts();

  void OnMouse(wxMouseEvent& event);
  void OnAllFiles(wxCommandEvent& event);
  void OnNormal(wxCommandEvent& event);
  void OnEvent(wxCommandEvent& event);
  void OnParking(wxCommandEvent& event);
  void OnFileOpen(wxCommandEvent& event);
  void OnFolderOpen(wxCommandEvent& event);
  void OnFileListSlider(wxCommandEvent& event);
  void OnListUp(wxCommandEvent& event);
  void OnListDown(wxCommandEvent& event);
  void OnListOpen(wxCommandEvent& event);
  void OnListSelect(wxCommandEvent& event);

  bool first_paint_done_ = false;
  std::string capture_folder_;  // snapshots
  std::string export_folder_;   // exported recordings
  wxPoint map_offset_;          // main window position minus map window position
  wxString current_name_;       // file name of the current recording
  wxString current_path_;       // full path of the current recording
  wxString selected_name_;      // name of the list row last clicked
  TarvixApp* app_ = nullptr;
  std::int64_t last_list_action_time_ = 0;
  wxSize map_page_size_;

  // What the telemetry display shows: the current sample, kept on the GUI thread (the players' callbacks hand
  // their values over inside the program events).
  struct ShownTelemetry {
    tarvix::GpsFix fix;                // NMEA form, south and west negative; the start position at first
    tarvix::GSensorSample gsensor;     // counts of A0, A1, A2; index -1 right after a recording is opened
    int marker_index = 0;              // where the G-sensor graph's marker was drawn last
  } telemetry_;

  std::array<std::unique_ptr<tarvix::VLCWrapper>, 2> players_;
  tarvix::RecordingList recordings_;

  // --- Window commands: map window, views, enlarged pane, snapshots, export, settings, information, format,
  // homepage; following drags and activation (main_frame_commands.cpp). ---
 public:
  // The map buttons: show or hide the map window, swapping the two buttons.
  void ShowMapWindow();
  void HideMapWindow();
  // Swaps the two panes' rectangles and shows both panes.
  void ChangeView();
  bool IsViewSwapped() const { return view_swapped_; }
  // A double click at a client point while something is playing, paused or at its end: enlarges the pane under
  // the point to the screen and hides the controls, or, when a pane is enlarged, restores the normal layout.
  void ToggleMaximised(const wxPoint& client_point);
  bool IsPaneEnlarged() const { return pane_enlarged_; }
  // Snapshots of both players into the capture folder; the names given to them.
  std::vector<std::string> CaptureSnapshots();
  // Copies the current recording into the export folder. Nothing happens without a current recording; a copy
  // that fails is reported to the user. True when the copy is there.
  bool ExportCurrentRecording();
  // The settings window, read anew from the card; the information window.
  void OpenSettings();
  void ShowInformation();
  // Hands the first card to the disk utility; tells the user when there is none installed or it cannot start.
  void FormatCard();
  void SetFormatTool(const tarvix::FormatTool& tool) { format_tool_ = tool; }
  // The maker's homepage in the desktop's browser.
  void OpenHomepage();
  // The map window's offset from this window, recorded by the map window whenever it moved.
  void RecordMapOffset();
  // Where exported recordings and snapshots go (each ends with a slash); set by Init.
  const std::string& GetExportFolder() const { return export_folder_; }
  const std::string& GetCaptureFolder() const { return capture_folder_; }

  // A docked map window follows each step of a drag of this window.
  void OnSkinMove(const wxPoint& new_position, const wxPoint& grab_offset) override;

 private:
  // The export folder, then the snapshot folder inside it.
  void MakeSaveFolders();
  // Clicks over the panes (and the video drawn in them) reach this window, which enlarges a pane on a double click.
  void LetDoubleClicksThroughPanes();
  void PlaceVideoPanes();
  void ShowControlsOfNormalLayout(bool show);
  wxMapFrame* MapWindow() const;

  void OnLeftDownRaise(wxMouseEvent& event);
  void OnMoveEvent(wxMoveEvent& event);
  void OnMapOff(wxCommandEvent& event);
  void OnMapOn(wxCommandEvent& event);
  void OnCapture(wxCommandEvent& event);
  void OnFileSave(wxCommandEvent& event);
  void OnChangeView(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
  void OnInfo(wxCommandEvent& event);
  void OnFormat(wxCommandEvent& event);
  void OnHomepage(wxCommandEvent& event);
  void OnMapResize(wxThreadEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnActivate(wxActivateEvent& event);

  bool view_swapped_ = false;   // player 0 in the small pane, player 1 in the large one
  bool pane_enlarged_ = false;  // one pane fills the screen, the controls are hidden
  tarvix::FormatTool format_tool_;
  // --- end of window commands ---

  wxDECLARE_EVENT_TABLE();
};
