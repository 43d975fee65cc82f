/*
 * Holds a table as one cell list per column and paints it whole through a memory bitmap. AddColumn
 * and AddRow fill the lists; the top row, offset and selection only choose what a paint shows.
 * Drawing and hit testing both go through WalkDataCells, so a press is matched against the same
 * geometry that was drawn, and a change to the layout belongs there. A press runs from the mouse
 * handlers through ReportPress, which finds the row, drops repeats by tick, and hands the cell's
 * text and a queued event to the owner.
 */
#include "skin/skin_list_ctrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "platform/tick_count.h"
#include "skin/cursor_feedback.h"
#include "skin/list_events.h"
#include "skin/skin_list_owner.h"

// Both events carry the text of the hit cell as their string and its row as their int.
wxDEFINE_EVENT(EVT_LIST_SELECT, wxCommandEvent);
wxDEFINE_EVENT(EVT_LIST_OPEN, wxCommandEvent);

namespace {

const wxColour kSelectedBackground(0, 100, 235);

// Text is inset by the font's point size, and half of it from the top.
int TextInset(const wxDC& dc) {
  const wxFont font = dc.GetFont();
  return font.IsOk() ? font.GetPointSize() : 0;
}

// The pen has the brush's colour, so the rectangle shows no border. Text is not clipped to the
// width.
void DrawCell(wxDC& dc, const wxSkinListItem& item, int x, int y, int width, bool selected) {
  const wxColour background = selected ? kSelectedBackground : item.background;
  dc.SetPen(wxPen(background));
  dc.SetBrush(wxBrush(background));
  dc.DrawRectangle(x, y, width, item.height);
  // A cell without a font of its own is drawn with the font set last: that of a cell drawn before
  // it, or the window's font from RenderBitmap.
  if (item.font.IsOk()) dc.SetFont(item.font);
  dc.SetTextForeground(selected ? *wxBLACK : item.foreground);
  // Measured after the cell's font is set, because it depends on it: a 9 point font puts the text
  // 9 pixels in and 4 down.
  const int inset = TextInset(dc);
  dc.DrawText(item.text, x + inset, y + inset / 2);
}

std::int64_t SystemTicks() { return tarvix::TickCount(); }

}  // namespace

wxBEGIN_EVENT_TABLE(wxSkinListCtrl, wxWindow)
  EVT_PAINT(wxSkinListCtrl::OnPaint)
  EVT_ERASE_BACKGROUND(wxSkinListCtrl::OnEraseBackground)
  EVT_LEFT_DOWN(wxSkinListCtrl::OnLeftDown)
  EVT_LEFT_DCLICK(wxSkinListCtrl::OnLeftDoubleClick)
  EVT_ENTER_WINDOW(wxSkinListCtrl::OnEnter)
  EVT_LEAVE_WINDOW(wxSkinListCtrl::OnLeave)
wxEND_EVENT_TABLE()

wxSkinListCtrl::wxSkinListCtrl(wxWindow* parent, wxWindowID id, const wxString& /*label*/, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : tick_source_(&SystemTicks) {
  // The whole window is painted from the memory bitmap; the toolkit must not clear it first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The base was default constructed, so the native window comes into being only here, with the
  // background style already set.
  Create(parent, id, pos, size, style, name);
}

int wxSkinListCtrl::AddColumn(const wxSkinListItem& item) {
  if (definitions_.GetCount() >= kMaxColumns) return kMaxColumns;
  return static_cast<int>(definitions_.Append(item));
}

void wxSkinListCtrl::SetColumnCount(int count) { column_count_ = std::clamp(count, 0, kMaxColumns); }

int wxSkinListCtrl::AddRow(int count, const wxSkinListItem items[]) {
  const int definitions = static_cast<int>(definitions_.GetCount());
  // Both accepted counts lie in 0..32, which keeps the index into columns_ in range. With 3
  // definitions and a column count of 5, rows of 3 or 5 cells are taken and a row of 4 is refused.
  if (count != definitions && count != column_count_) return -1;
  if (count > 0 && !items) return -1;
  for (int i = 0; i < count; ++i) columns_[i].Append(items[i]);
  return GetRowCount();
}

void wxSkinListCtrl::Clear() {
  // Every column, not just the data columns: cells left beyond a lowered column count would come back later.
  definitions_.Clear();
  for (wxSkinMyList& column : columns_) column.Clear();
  // The column count, horizontal offset, hit column and owner stay as they were set.
  top_row_ = 0;
  selection_ = -1;
}

// Covers the columns in use at the time of the call, so the definitions or the column count must
// be set first.
void wxSkinListCtrl::ReserveRows(std::size_t rows) {
  for (int c = 0; c < DataColumnCount() && c < kMaxColumns; ++c) columns_[c].Reserve(rows);
}

std::vector<std::vector<wxSkinListItem>> wxSkinListCtrl::ClearAndTakeCells() {
  std::vector<std::vector<wxSkinListItem>> cells;
  // Taken before Clear, which would free the cells. The result has an entry for each of the 32
  // columns, empty for an unused one.
  for (wxSkinMyList& column : columns_) cells.push_back(column.TakeItems());
  Clear();
  return cells;
}

// Column 0 stands for the whole table; cells in other columns do not count as rows.
int wxSkinListCtrl::GetRowCount() const { return static_cast<int>(columns_[0].GetCount()); }

int wxSkinListCtrl::GetRowHeight(int column) const {
  if (column < 0 || column >= kMaxColumns) return 0;
  const wxSkinListItem* first = columns_[column].Item(0);
  return first ? first->height + 1 : 0;
}

// The one-pixel gaps between columns are not included: cells 100 and 50 wide give 150, though they
// are drawn across 151 pixels.
int wxSkinListCtrl::GetRowWidth(int row) const {
  const int columns = DataColumnCount();
  if (columns == 0 || row < 0) return 0;
  int width = 0;
  for (int c = 0; c < columns; ++c) {
    const wxSkinListItem* cell = columns_[c].Item(static_cast<std::size_t>(row));
    if (!cell) return 0;
    width += cell->width;
  }
  return width;
}

int wxSkinListCtrl::FindRow(int column, const wxString& text) const {
  if (column < 0 || column >= column_count_) return -1;
  int row = 0;
  for (const wxSkinListItem& cell : columns_[column]) {
    if (cell.text == text) return row;
    ++row;
  }
  return -1;
}

void wxSkinListCtrl::SetTopRow(int row) {
  if (row == top_row_) return;
  top_row_ = row;
  Refresh(false);
}

// Sends no event to the owner. Rows count from 0, so -1 highlights none.
void wxSkinListCtrl::SetSelection(int row) {
  selection_ = row;
  Refresh(false);
}

int wxSkinListCtrl::DataColumnCount() const {
  return std::max(column_count_, static_cast<int>(definitions_.GetCount()));
}

// With a window 100 high, a pitch of 21 and 5 rows from the top one on, 100 / 21 = 4 equals 5 - 1,
// so drawing starts at 100 - 105 = -5 and the top row is cut instead of the last. The pitch test
// also prevents a division by zero when column 0 is empty.
int wxSkinListCtrl::FirstRowY(int height) const {
  const int pitch = GetRowHeight(0);
  const int rows_from_top = GetRowCount() - top_row_;
  // The last page sits on the bottom edge when the rows below the top one fill the window exactly.
  if (bottom_aligned_ && pitch > 0 && rows_from_top - 1 == height / pitch) return height - pitch * rows_from_top;
  return 0;
}

// Each step down uses the tallest visible cell so far in the column: heights 20, 30 and 20 put the
// tops at 0, 21 and 52. Rows above top_row_ are counted but take no space.
template <class Visit>
void wxSkinListCtrl::WalkDataCells(const wxSize& size, Visit&& visit) const {
  const int start_y = FirstRowY(size.y);
  int x = x_offset_;
  for (int c = 0; c < DataColumnCount(); ++c) {
    int y = start_y;
    int tallest = 0;
    const wxSkinListItem* last = nullptr;
    int row = 0;
    for (const wxSkinListItem& cell : columns_[c]) {
      if (row >= top_row_) {
        visit(CellPlace{c, row, &cell, x, y});
        tallest = std::max(tallest, static_cast<int>(cell.height));
        y += tallest + 1;
        last = &cell;
        if (y > size.y) break;
      }
      ++row;
    }
    // A column without a visible cell gives no width to step by; the columns after it stay empty.
    if (!last) return;
    // The step uses the width of the last cell visited, so the cells of a column need equal widths
    // to line up with the next column.
    x += last->width + 1;
  }
}

void wxSkinListCtrl::DrawTable(wxDC& dc, const wxSize& size) const {
  int x = x_offset_;
  const std::size_t definitions = definitions_.GetCount();
  for (std::size_t i = 0; i < definitions; ++i) {
    const wxSkinListItem& definition = *definitions_.Item(i);
    // The last definition reaches the right edge.
    const int width = i + 1 == definitions ? size.x - x : static_cast<int>(definition.width);
    DrawCell(dc, definition, x, 0, width, false);
    x += width + 1;
  }
  // Data cells come second and start from the top as well, so they cover the definitions wherever
  // the two overlap.
  WalkDataCells(size, [&](const CellPlace& place) {
    DrawCell(dc, *place.item, place.x, place.y, place.item->width, place.row == selection_);
  });
}

wxBitmap wxSkinListCtrl::RenderBitmap() const {
  const wxSize size = GetClientSize();
  if (DataColumnCount() == 0 || size.x <= 0 || size.y <= 0) return wxBitmap();
  wxBitmap bitmap(size);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetFont(GetFont());
  DrawTable(dc, size);
  // The bitmap must leave the memory DC before it is drawn elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxSkinListCtrl::Hit wxSkinListCtrl::HitTest(const wxPoint& point) const {
  Hit hit;
  WalkDataCells(GetClientSize(), [&](const CellPlace& place) {
    if (hit.row >= 0 || place.column != hit_column_) return;
    // A cell 20 high at y 21 takes y 21 to 40; the gap line at 41 hits nothing.
    const bool within_height = point.y >= place.y && point.y < place.y + place.item->height;
    if (within_height && point.x <= place.x + place.item->width) {
      hit.row = place.row;
      hit.text = place.item->text;
    }
  });
  return hit;
}

void wxSkinListCtrl::ReportPress(const wxPoint& point, const wxEventType& type) {
  if (!owner_) return;
  const Hit hit = HitTest(point);
  if (hit.row < 0) return;
  const std::int64_t now = tick_source_();
  const std::int64_t last = owner_->GetLastListActionTime();
  // GTK delivers a double click as a second press followed by the double click, in the same tick; the double
  // click still counts after the select of its own press.
  const bool double_click_of_last_select = type == EVT_LIST_OPEN && select_tick_ == last && last == now;
  // After a select at tick 500, an open at 500 passes because select_tick_, last and now agree. It
  // then resets select_tick_ to -1, so a further open in that tick is dropped.
  if (!(last < now) && !double_click_of_last_select) return;
  owner_->SetSelectedName(hit.text);
  auto* event = new wxCommandEvent(type, 0);
  event->SetString(hit.text);
  event->SetInt(hit.row);
  // The queue takes ownership of the event, so it must not be deleted or used after this.
  wxQueueEvent(owner_->GetListEventHandler(), event);
  owner_->SetLastListActionTime(now);
  select_tick_ = type == EVT_LIST_SELECT ? now : -1;
}

void wxSkinListCtrl::OnPaint(wxPaintEvent& /*event*/) {
  // Created even when there is nothing to draw, since a paint handler needs its paint DC to
  // validate the window.
  wxPaintDC dc(this);
  // Only within the active window: taking the focus activates and raises a window, which would put the main window
  // over a tool window that has just opened above it.
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  if (IsEnabled() && top && top->IsActive()) SetFocus();
  if (HasCapture()) ReleaseMouse();
  const wxBitmap bitmap = RenderBitmap();
  if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0);
}

// Handled without Skip, so no default erase runs before the paint and causes flicker.
void wxSkinListCtrl::OnEraseBackground(wxEraseEvent& /*event*/) {}

void wxSkinListCtrl::OnLeftDown(wxMouseEvent& event) {
  ReportPress(event.GetPosition(), EVT_LIST_SELECT);
  event.Skip();
}

void wxSkinListCtrl::OnLeftDoubleClick(wxMouseEvent& event) {
  ReportPress(event.GetPosition(), EVT_LIST_OPEN);
  event.Skip();
}

void wxSkinListCtrl::OnEnter(wxMouseEvent& event) {
  tarvix::SetCursorFeedback(false);
  SetCursor(wxCursor(wxCURSOR_ARROW));
  Refresh(false);
  event.Skip();
}

void wxSkinListCtrl::OnLeave(wxMouseEvent& event) {
  Refresh(false);
  tarvix::SetCursorFeedback(true);
  event.Skip();
}
