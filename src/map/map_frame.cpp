#include "map/map_frame.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <optional>
#include <utility>

#include "map/leaflet_page.h"
#include "map/map_layout.h"
#include "map/map_set_frame.h"
#include "map/track_line.h"
#include "map/track_simplify.h"
#include "platform/browser_pane.h"
#include "platform/data_folder.h"
#include "platform/screen_position.h"
#include "platform/window_rect.h"
#include "settings/user_settings.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"
#include "telemetry/telemetry_reader.h"

namespace {

tarvix::ScreenPoint ToScreenPoint(const wxPoint& point) { return {point.x, point.y}; }
tarvix::ScreenSize ToScreenSize(const wxSize& size) { return {size.x, size.y}; }
wxPoint ToWx(const tarvix::ScreenPoint& point) { return {point.x, point.y}; }
wxSize ToWx(const tarvix::ScreenSize& size) { return {size.width, size.height}; }

// The display server's position: the toolkit's copy can miss where a window manager placed the window.
tarvix::ScreenPoint PositionOf(const wxWindow& window) { return ToScreenPoint(tarvix::ScreenPositionOf(window)); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxMapFrame, wxSkinFrame)
  EVT_PAINT(wxMapFrame::OnPaintLayout)
  EVT_SIZE(wxMapFrame::OnSizeLayout)
  EVT_MOVE(wxMapFrame::OnMoveRecordOffset)
  EVT_LEFT_DOWN(wxMapFrame::OnLeftDownRaise)
  EVT_LEFT_UP(wxMapFrame::OnButtonUpSnap)
  EVT_MIDDLE_UP(wxMapFrame::OnButtonUpSnap)
  EVT_RIGHT_UP(wxMapFrame::OnButtonUpSnap)
wxEND_EVENT_TABLE()
// clang-format on

MapWindowSetup MapWindowSetup::OfThisProgram() {
  const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
  return {tarvix::UserSettings::DefaultPath(), tarvix::BuiltInMapService(),
          tarvix::LeafletFolderOf(tarvix::DataFolderOf(program.GetPath().utf8_string()))};
}

wxMapFrame::wxMapFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                       MapWindowSetup setup)
    : wxSkinFrame(parent, id, title, background, pos, size, style, name), setup_(std::move(setup)) {
  tarvix::UserSettings settings(setup_.settings_path);
  // An unreadable file counts as no choice: the defaults still show a map.
  settings.Load();
  map_settings_ = tarvix::ReadMapSettings(settings, setup_.built_in);
  SetPageSource(PageSourceOf(map_settings_));

  settings_button_ = new wxSkinButton(this, wxMapSetFrame::kSettingsButtonId, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, wxNO_BORDER, "wxSkinButton");
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenMapSettings(); }, wxMapSetFrame::kSettingsButtonId);
  settings_window_ = new wxMapSetFrame(this);
  wxMapSetFrame::Services services = settings_window_->GetServices();
  services.apply = [this](const tarvix::MapSettings& chosen) { return ApplyMapSettings(chosen); };
  settings_window_->SetServices(std::move(services));
  // Built with the window, before the skin is applied to every registered window.
  wxSkinManager& skin = *wxSkinManager::Get();
  skin.RegisterWindow("btn_map_setting", settings_button_);
  settings_window_->RegisterWithSkin(skin);
}

tarvix::MapPageSource wxMapFrame::PageSourceOf(const tarvix::MapSettings& settings) const {
  return {settings.provider, tarvix::MapService{setup_.built_in.script_origin, settings.key}, settings.tile_address,
          setup_.leaflet_folder};
}

void wxMapFrame::SetBrowserPane(wxBrowserPane* pane) {
  pane_ = pane;
  if (!pane_) return;
  pane_->SetUserAgent(tarvix::MapUserAgent());
  pane_->ListenForMessages(tarvix::kTrackMessageChannel,
                           [this](const std::string& message) { OnTrackMessage(message); });
}

void wxMapFrame::ShowTrack(std::shared_ptr<const tarvix::TelemetryTrack> track) {
  track_ = std::move(track);
  // What the screen can show, whatever the number of samples: the page's web process holds and draws every point.
  track_text_ = tarvix::TrackPointsText(track_ ? tarvix::SimplifiedTrack(tarvix::TrackPointsOf(*track_))
                                               : std::vector<tarvix::TrackPoint>());
  if (pane_ && DrawsTrack()) pane_->CallScript("show_track", {track_text_});
}

void wxMapFrame::ShowIncidents(const std::string& text) {
  incidents_text_ = text;
  if (pane_ && DrawsTrack()) pane_->CallScript("show_incidents", {incidents_text_});
}

void wxMapFrame::OnTrackMessage(const std::string& message) {
  if (!track_ || !hooks_.track_clicked) return;
  if (const std::optional<int> sample = tarvix::SampleOfTrackMessage(message, track_->gps.size()))
    hooks_.track_clicked(*sample);
}

bool wxMapFrame::ApplyMapSettings(const tarvix::MapSettings& chosen) {
  // Read again just before writing, so that the other settings in the file stay as they are now.
  tarvix::UserSettings settings(setup_.settings_path);
  if (!settings.Load()) return false;
  tarvix::WriteMapSettings(chosen, setup_.built_in, settings);
  if (!settings.Save()) return false;
  map_settings_ = chosen;
  SetPageSource(PageSourceOf(map_settings_));
  LoadMapPage();
  // The new page learns its size and the vehicle's position as after a layout.
  if (hooks_.page_laid_out) hooks_.page_laid_out();
  return true;
}

void wxMapFrame::OpenMapSettings() { settings_window_->Open(map_settings_); }

bool wxMapFrame::Layout() {
  // The skin places the children; the toolkit would otherwise stretch a lone child over the whole window.
  return GetSizer() ? wxSkinFrame::Layout() : false;
}

void wxMapFrame::LoadMapPage() {
  BuildPage();
  if (!pane_) return;
  pane_->LoadText(PageText(), PageAddress());
  if (DrawsTrack() && !track_text_.empty()) pane_->CallScript("show_track", {track_text_});
  if (DrawsTrack() && !incidents_text_.empty()) pane_->CallScript("show_incidents", {incidents_text_});
}

void wxMapFrame::ResizePage() {
  if (pane_) pane_->CallScript("resizeWindow", tarvix::ResizeWindowArguments(ToScreenSize(page_size_)));
}

void wxMapFrame::MoveMarker(const wxString& latitude_text, const wxString& longitude_text) {
  if (pane_) pane_->CallScript("move_pos", {latitude_text.utf8_string(), longitude_text.utf8_string()});
}

void wxMapFrame::FollowMainWindow(const wxPoint& new_main_position) {
  if (!docked_) return;
  // The toolkit reports this move at once, while the main window still stands at its old place; the offset stays.
  following_main_window_ = true;
  Move(ToWx(tarvix::DockedMapPosition(ToScreenPoint(new_main_position), ToScreenPoint(map_offset_))));
  following_main_window_ = false;
}

bool wxMapFrame::Show(bool show) {
  // The web engine starts with the first showing: runs that never show the map carry none of it.
  if (show && pane_) pane_->Start();
  const bool changed = wxSkinFrame::Show(show);
  wxWindow* main_window = MainWindow();
  // No window may be left to the user with nothing visible to bring the program back.
  if (!show && main_window && !main_window->IsShown()) main_window->Show();
  if (hooks_.shown_changed) hooks_.shown_changed(show);
  return changed;
}

void wxMapFrame::RecordMapOffset() {
  if (const wxWindow* main_window = MainWindow())
    map_offset_ = ToWx(tarvix::MapOffset(PositionOf(*main_window), PositionOf(*this)));
}

void wxMapFrame::LayoutPage() {
  const wxSize window = GetSize();
  if (pane_) pane_->Resize(ToWx(tarvix::BrowserPaneSize(ToScreenSize(window), pane_->GetPosition().y)));
  page_size_ = ToWx(tarvix::MapPageSize(ToScreenSize(window)));
  layout_pending_ = false;
  if (hooks_.page_laid_out) hooks_.page_laid_out();
}

void wxMapFrame::SnapToMainWindow() {
  const wxWindow* main_window = MainWindow();
  if (!main_window) return;
  const std::optional<tarvix::ScreenPoint> docked_place =
      tarvix::SnapToLeftEdge(tarvix::ScreenRectOf(*this), tarvix::ScreenRectOf(*main_window));
  docked_ = docked_place.has_value();
  if (!docked_place) return;
  Move(ToWx(*docked_place));
  // A window manager moves the window on its own time, so the offset comes from the place asked for.
  map_offset_ = ToWx(tarvix::MapOffset(PositionOf(*main_window), *docked_place));
}

void wxMapFrame::OnCloseBox() { Hide(); }

void wxMapFrame::OnIconizeBox() { Hide(); }

void wxMapFrame::OnMaximizeToggled(bool maximized) {
  if (wxWindow* main_window = MainWindow()) main_window->Show(!maximized);
}

void wxMapFrame::OnPaintLayout(wxPaintEvent& event) {
  if (layout_pending_) LayoutPage();
  event.Skip();
}

void wxMapFrame::OnSizeLayout(wxSizeEvent& event) {
  if (layout_pending_) LayoutPage();
  layout_pending_ = true;
  event.Skip();
}

void wxMapFrame::OnMoveRecordOffset(wxMoveEvent& event) {
  // A move that follows the main window keeps the offset: the main window moves right after it, so taking it would
  // shift the offset by each step of the drag. While the main window is dragged (it holds the mouse), late reports
  // of such moves are ignored too.
  const wxWindow* main_window = MainWindow();
  if (!following_main_window_ && (!main_window || wxWindow::GetCapture() != main_window)) RecordMapOffset();
  event.Skip();
}

void wxMapFrame::OnLeftDownRaise(wxMouseEvent& event) {
  if (hooks_.raise_tool_windows) hooks_.raise_tool_windows();
  event.Skip();
}

void wxMapFrame::OnButtonUpSnap(wxMouseEvent& event) {
  SnapToMainWindow();
  event.Skip();
}
