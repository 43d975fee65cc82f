#include "map/map_frame.h"


#include <optional>
#include <utility>

#include "map/map_layout.h"
#include "platform/browser_pane.h"

namespace {

tarvix::ScreenPoint ToScreenPoint(const wxPoint& point) { return {point.x, point.y}; }
tarvix::ScreenSize ToScreenSize(const wxSize& size) { return {size.x, size.y}; }
wxPoint ToWx(const tarvix::ScreenPoint& point) { return {point.x, point.y}; }
wxSize ToWx(const tarvix::ScreenSize& size) { return {size.width, size.height}; }

tarvix::ScreenRect ScreenRectOf(const wxWindow& window) {
  return {ToScreenPoint(window.GetPosition()), ToScreenSize(window.GetSize())};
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

bool wxMapFrame::Show(bool show) {
  const bool changed = wxSkinFrame::Show(show);
  wxWindow* main_window = MainWindow();
  // No window may be left to the user with nothing visible to bring the program back.
  if (!show && main_window && !main_window->IsShown()) main_window->Show();
  if (hooks_.shown_changed) hooks_.shown_changed(show);
  return changed;
}

void wxMapFrame::RecordMapOffset() {
  if (const wxWindow* main_window = MainWindow())
    map_offset_ = ToWx(tarvix::MapOffset(ToScreenPoint(main_window->GetPosition()), ToScreenPoint(GetPosition())));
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
      tarvix::SnapToLeftEdge(ScreenRectOf(*this), ScreenRectOf(*main_window));
  docked_ = docked_place.has_value();
  if (!docked_place) return;
  Move(ToWx(*docked_place));
  RecordMapOffset();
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
