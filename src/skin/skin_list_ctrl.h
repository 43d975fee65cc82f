#pragma once
// The owner-drawn table of the file list: a top row of column definitions and up to 32 columns of cells, drawn
// through one memory bitmap, scrolled by its owner, reporting clicked rows to its owner.
#include <wx/bitmap.h>
#include <wx/window.h>

#include <array>
#include <cstdint>

#include "skin/skin_list_item.h"
#include "skin/skin_tool.h"

class wxSkinListOwner;

class wxSkinListCtrl : public wxWindow, public wxSkinTool {
 public:
  static constexpr int kMaxColumns = 32;
  // Only this column's cells are hit targets; the file list puts the file name there.
  static constexpr int kHitColumn = 2;

  // The label is not used.
  wxSkinListCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxSkinListCtrl");

  // Appends a copy to the column definitions; the new number of definitions, or 32 (nothing added) when full.
  int AddColumn(const wxSkinListItem& item);
  // Number of data columns, limited to 0..32.
  void SetColumnCount(int count);
  int GetColumnCount() const { return column_count_; }
  // Appends item i to column i when count equals the number of definitions or the column count; the new number
  // of rows, or -1 (nothing added) otherwise.
  int AddRow(int count, const wxSkinListItem items[]);
  // Removes every definition and cell; top row 0, no selection. Does not repaint.
  void Clear();
  // Makes room for `rows` rows in every column, so that adding them copies no cell again.
  void ReserveRows(std::size_t rows);
  // The same as Clear, handing each column's cells over instead of freeing them: freeing the cells of a list of many
  // thousand rows takes the window tens of milliseconds, which the caller may spread out.
  std::vector<std::vector<wxSkinListItem>> ClearAndTakeCells();

  int GetRowCount() const;
  // Row pitch of a column: height of its first cell + 1; 0 when the column has no cells.
  int GetRowHeight(int column) const;
  // Sum of the widths of a row's cells over the data columns; 0 without columns or when a cell is missing.
  int GetRowWidth(int row) const;
  // First row whose cell in the column has exactly the text; -1 when none or the column is not below the count.
  int FindRow(int column, const wxString& text) const;

  void SetTopRow(int row);  // repaints when it changed
  int GetTopRow() const { return top_row_; }
  void SetSelection(int row);  // repaints
  int GetSelection() const { return selection_; }
  // Horizontal scroll position: x of the first column, 0 or negative. The caller repaints.
  void SetXOffset(int x) { x_offset_ = x; }
  int GetXOffset() const { return x_offset_; }
  // Align the last page to the bottom edge when the last row fits exactly.
  void SetBottomAligned(bool aligned) { bottom_aligned_ = aligned; }
  bool GetBottomAligned() const { return bottom_aligned_; }
  // The column whose cells (and the cells left of them) take clicks; kHitColumn unless set.
  void SetHitColumn(int column) { hit_column_ = column; }
  // The window told about clicked rows; nullptr for none.
  void SetOwner(wxSkinListOwner* owner) { owner_ = owner; }

  // The picture a paint copies to the window: the table drawn at the window's size over its background colour.
  // A null bitmap when there is nothing to draw (no definitions and no columns, or an empty window).
  wxBitmap RenderBitmap() const;

  // The clock that tells presses in the same tick apart; the monotonic tick counter unless replaced.
  using TickSource = std::int64_t (*)();
  void SetTickSource(TickSource source) { tick_source_ = source; }

 private:
  struct CellPlace {
    int column;
    int row;
    const wxSkinListItem* item;
    int x;
    int y;
  };
  struct Hit {
    int row = -1;
    wxString text;
  };

  int DataColumnCount() const;
  int FirstRowY(int height) const;
  // Visits the visible data cells column by column as they are drawn; stops at a column without a visible cell.
  template <class Visit>
  void WalkDataCells(const wxSize& size, Visit&& visit) const;
  void DrawTable(wxDC& dc, const wxSize& size) const;
  Hit HitTest(const wxPoint& point) const;
  void ReportPress(const wxPoint& point, const wxEventType& type);

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);

  wxSkinMyList definitions_;
  std::array<wxSkinMyList, kMaxColumns> columns_;
  int column_count_ = 0;
  int top_row_ = 0;
  int selection_ = -1;
  int x_offset_ = 0;
  int hit_column_ = kHitColumn;
  bool bottom_aligned_ = false;
  wxSkinListOwner* owner_ = nullptr;
  TickSource tick_source_;
  // Tick of the select this list reported last, so the double click of that same press is not taken for a repeat.
  std::int64_t select_tick_ = -1;

  wxDECLARE_EVENT_TABLE();
};
