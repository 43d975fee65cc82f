#include "map/map_frame.h"


#include <optional>
#include <utility>

#include "app/main_frame.h"
#include "app/program_events.h"
#include "app/tarvix_app.h"
#include "map/map_layout.h"
#include "platform/browser_pane.h"
#include "skin/skin_manager.h"

namespace {

tarvix::ScreenPoint ToScreenPoint(const wxPoint& point) { return {point.x, point.y}; }
tarvix::ScreenSize ToScreenSize(const wxSize& size) { return {size.x, size.y}; }
wxPoint ToWx(const tarvix::ScreenPoint& point) { return {point.x, point.y}; }
wxSize ToWx(const tarvix::ScreenSize& size) { return {size.width, size.height}; }

tarvix::ScreenRect ScreenRectOf(const wxWindow& window) {
  return {ToScreenPoint(window.GetPosition()), ToScreenSize(window.GetSize())};
}

// The main window's map buttons, found by their skin names; absent until the main window has created them.
wxWindow* MapButton(const char* name) { return wxSkinManager::Get()->FindRegisteredWindow(name); }

void SetShown(wxWindow* window, bool shown) {
  if (window) window->Show(shown);
}

void PostToMainWindow(wxWindow& main_window, wxEventType type) {
  // Queued, never processed at once: the main window drives the page from its own turn of the event loop.
  main_window.GetEventHandler()->QueueEvent(new wxThreadEvent(type, 0));
}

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

wxMapFrame::wxMapFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                       tarvix::MapService service)
    : wxSkinFrame(parent, id, title, background, pos, size, style, name),
      tarvix::ScriptBuilder(service),
      page_address_(tarvix::MapPageAddress(service)) {}

bool wxMapFrame::Layout() {
  // The skin places the children; the toolkit would otherwise stretch a lone child over the whole window.
  return GetSizer() ? wxSkinFrame::Layout() : false;
}

void wxMapFrame::LoadMapPage() {
  BuildPage();
  if (pane_) pane_->LoadText(PageText(), page_address_);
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

void wxMapFrame::ShowWithMapButtons() {
  Show();
  SetShown(MapButton("btn_map_on"), false);
  SetShown(MapButton("btn_map_off"), true);
}

void wxMapFrame::HideWithMapButtons() {
  Hide();
  SetShown(MapButton("btn_map_on"), true);
  SetShown(MapButton("btn_map_off"), false);
}

void wxMapFrame::RecordMapOffset() {
  if (const wxWindow* main_window = MainWindow())
    map_offset_ = ToWx(tarvix::MapOffset(ToScreenPoint(main_window->GetPosition()), ToScreenPoint(GetPosition())));
}

void wxMapFrame::LayoutPage() {
  const wxSize window = GetSize();
  if (pane_) pane_->Resize(ToWx(tarvix::BrowserPaneSize(ToScreenSize(window), pane_->GetPosition().y)));
  page_size_ = ToWx(tarvix::MapPageSize(ToScreenSize(window)));
  if (wxWindow* main_window = MainWindow()) {
    PostToMainWindow(*main_window, EVT_MAP_RESIZE);
    PostToMainWindow(*main_window, EVT_GPS_POSITION);
  }
  layout_pending_ = false;
}

void wxMapFrame::SnapToMainWindow() {
  const wxWindow* main_window = MainWindow();
  if (!main_window) return;
  const std::optional<tarvix::ScreenPoint> docked_place =
      tarvix::SnapToLeftEdge(ScreenRectOf(*this), ScreenRectOf(*main_window));
  docked_ = docked_place.has_value();
  if (!docked_place) return;
  Move(ToWx(*docked_place));
  RecordMapOffset();
}

void wxMapFrame::OnCloseBox() { HideFromBox(); }

void wxMapFrame::OnIconizeBox() { HideFromBox(); }

void wxMapFrame::OnMaximizeToggled(bool maximized) {
  if (wxWindow* main_window = MainWindow()) main_window->Show(!maximized);
}

void wxMapFrame::HideFromBox() {
  Hide();
  wxWindow* map_off = MapButton("btn_map_off");
  if (!map_off || !map_off->IsShown()) return;
  map_off->Hide();
  SetShown(MapButton("btn_map_on"), true);
}

wxWindow* wxMapFrame::MainWindow() const { return app_ ? app_->main_window.frame : nullptr; }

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
  if (app_) app_->RaiseToolWindows();
  event.Skip();
}

void wxMapFrame::OnButtonUpSnap(wxMouseEvent& event) {
  SnapToMainWindow();
  event.Skip();
}
