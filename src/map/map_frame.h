#pragma once
// The map window: a small skinned window that shows the map page in a browser pane and keeps the page's marker on
// the vehicle. It starts docked beside the main window and follows the main window's drags while docked; released
// near the main window's left edge it docks again.
#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <string>

#include "map/map_service.h"
#include "map/map_settings.h"
#include "map/script_builder.h"
#include "skin/skin_frame.h"

class wxBrowserPane;
class wxMapSetFrame;
class wxSkinButton;

namespace tarvix {
struct TelemetryTrack;
}

// What the map window tells the window it belongs to (its parent, the main window).
struct MapWindowHooks {
  // A press on the map window: the tool windows are kept above other windows.
  std::function<void()> raise_tool_windows;
  // After each layout: the page is to be told its size, then the vehicle's position, from the owner's next turn.
  std::function<void()> page_laid_out;
  // The window was shown or hidden.
  std::function<void(bool shown)> shown_changed;
  // The user clicked the drawn drive: playback is to go to this telemetry sample.
  std::function<void(int sample)> track_clicked;
};

// Where the map window finds what its page needs, and where the user's choice of map is kept.
struct MapWindowSetup {
  std::string settings_path;    // the user's settings file
  tarvix::MapService built_in;  // the build's keyed service: the defaults of the user's choice
  std::string leaflet_folder;   // leaflet.js, leaflet.css and images/
  // This program's: the user's own settings file, the build's service, Leaflet beside the program.
  static MapWindowSetup OfThisProgram();
};

class wxMapFrame : public wxSkinFrame, public tarvix::ScriptBuilder {
 public:
  // The page follows the user's choice of map as `setup` says where to find it. The window also creates its
  // settings button and the map settings window, and enters both with the skin engine (btn_map_setting,
  // MapSetFrame and its controls).
  wxMapFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background = wxImage(),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr),
             MapWindowSetup setup = MapWindowSetup::OfThisProgram());

  // How the map window reaches the main window, which is its parent.
  void SetHooks(MapWindowHooks hooks) { hooks_ = std::move(hooks); }

  // A docked map window follows the main window's drags; only the snap to the main window's left edge changes it
  // after start-up.
  void SetDocked(bool docked) { docked_ = docked; }
  bool IsDocked() const { return docked_; }
  bool IsLayoutPending() const { return layout_pending_; }

  // The pane the page is shown in, a child of this window created by the window's builder. The pane names the
  // program in its requests and passes the page's clicks on the drive to track_clicked.
  void SetBrowserPane(wxBrowserPane* pane);
  wxBrowserPane* GetBrowserPane() const { return pane_; }
  // Builds the page from the current zoom and centre and loads it into the pane, with the drive when the page
  // draws one. Done at start-up, and again when the user chooses another map.
  void LoadMapPage();

  // The whole drive of the current recording (null or empty: none). A page that draws drives shows it at once,
  // coloured by speed and fitted into view; the keyed service's page does not draw drives.
  void ShowTrack(std::shared_ptr<const tarvix::TelemetryTrack> track);
  const std::shared_ptr<const tarvix::TelemetryTrack>& GetTrack() const { return track_; }
  // The drive as last sent to the page (a JSON array, see TrackPointsText).
  const std::string& GetTrackText() const { return track_text_; }

  // The incidents to mark on the page's map, a symbol per kind with its tip (IncidentMapText's JSON array); kept
  // for the next page. The keyed service's page shows none.
  void ShowIncidents(const std::string& text);
  const std::string& GetIncidentsText() const { return incidents_text_; }

  // The user's choice of map in force.
  const tarvix::MapSettings& GetMapSettings() const { return map_settings_; }
  // Keeps a new choice in the user's settings and shows its page; false, and nothing changes, when the settings
  // file could not be written.
  bool ApplyMapSettings(const tarvix::MapSettings& chosen);
  // The settings button's command: the map settings window with the current choice.
  void OpenMapSettings();
  wxSkinButton* GetSettingsButton() const { return settings_button_; }
  wxMapSetFrame* GetSettingsWindow() const { return settings_window_; }

  // Operations of the main window's side.
  // After each layout (page_laid_out): the page's resizeWindow with the page size of the last layout ("%d" each).
  void ResizePage();
  // Last step of its position display: the page's move_pos with the latitude and longitude texts exactly as shown.
  void MoveMarker(const wxString& latitude_text, const wxString& longitude_text);
  // Each step of a drag of the main window, just before it moves to new_main_position: a docked map window moves
  // along, keeping its size and its place beside the main window.
  void FollowMainWindow(const wxPoint& new_main_position);
  // Showing and hiding tell the main window, whose map buttons follow; whenever the map window hides, the main
  // window shows again (a maximized map window had hidden it). The first showing starts the pane's web engine.
  bool Show(bool show = true) override;

  // Main window position minus this window's position, both as the screen shows them; taken when a drag of the main
  // window starts and kept while this window moves (by the user, the snap or the program). Moves that merely follow
  // a drag of the main window keep it.
  void RecordMapOffset();
  wxPoint GetMapOffset() const { return map_offset_; }
  // Page size of the last layout: the window less its frame, at least 1 by 1.
  wxSize GetPageSize() const { return page_size_; }

  // Fits the pane to the window, works out the page size and tells the main window (page_laid_out), which then
  // resizes the page and moves the marker from its own next turn. Runs at the paint or size event after a size change.
  void LayoutPage();
  // Docks at the main window's left edge when released close to it; otherwise undocks and stays.
  void SnapToMainWindow();

  // Both boxes hide the window; maximizing hides the main window.
  void OnCloseBox() override;
  void OnIconizeBox() override;
  void OnMaximizeToggled(bool maximized) override;
  // Children keep the places the skin gives them; only a client sizer lays them out.
  bool Layout() override;

 private:
  wxWindow* MainWindow() const { return GetParent(); }
  tarvix::MapPageSource PageSourceOf(const tarvix::MapSettings& settings) const;
  void OnTrackMessage(const std::string& message);

  void OnPaintLayout(wxPaintEvent& event);
  void OnSizeLayout(wxSizeEvent& event);
  void OnMoveRecordOffset(wxMoveEvent& event);
  void OnLeftDownRaise(wxMouseEvent& event);
  void OnButtonUpSnap(wxMouseEvent& event);

  MapWindowHooks hooks_;
  MapWindowSetup setup_;
  tarvix::MapSettings map_settings_;
  wxBrowserPane* pane_ = nullptr;
  wxSkinButton* settings_button_ = nullptr;
  wxMapSetFrame* settings_window_ = nullptr;
  // The drive shown, kept for the next page and for the clicks on it.
  std::shared_ptr<const tarvix::TelemetryTrack> track_;
  std::string track_text_;
  std::string incidents_text_;
  bool docked_ = true;
  bool following_main_window_ = false;
  bool layout_pending_ = false;
  wxPoint map_offset_;
  wxSize page_size_;

  wxDECLARE_EVENT_TABLE();
};
