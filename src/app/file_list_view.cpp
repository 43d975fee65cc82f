/*
 * Fills the list control with recording rows and keeps its scrolling in step with the slider. The
 * slider's value is the one record of the scroll position: a step up or down first computes a new
 * value, moves the slider, and then has the list follow it. The arithmetic works on plain numbers
 * gathered from both controls.
 */
#include "app/file_list_view.h"

#include <wx/font.h>

#include "app/main_window_controls.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_vslider.h"

namespace tarvix {
namespace {

const wxColour kRowBackground(52, 52, 52);

wxSkinListItem Cell(int column, const std::string& text, const wxFont& font) {
  wxSkinListItem cell;
  cell.width = kListColumnWidths[column];
  cell.height = kListCellHeight;
  cell.font = font;
  cell.text = FromFileName(text);
  cell.background = kRowBackground;
  cell.foreground = *wxWHITE;
  return cell;
}

void MoveSlider(wxSkinVSlider& slider, int value) {
  slider.SetValue(value);
  slider.Refresh();
}

}  // namespace

std::string ToFileName(const wxString& text) {
  const wxCharBuffer bytes = text.fn_str();
  // A conversion that yields no buffer gives an empty name, as a std::string must not be built
  // from a null pointer.
  return bytes.data() != nullptr ? std::string(bytes.data(), bytes.length()) : std::string();
}

wxString FromFileName(const std::string& bytes) { return wxString(bytes.data(), *wxConvFileName, bytes.size()); }

void ShowListRows(wxSkinListCtrl& list, const std::vector<ListRow>& rows) {
  ClearListRows(list);
  AppendListRows(list, rows, 0, rows.size());
}

void ClearListRows(wxSkinListCtrl& list) {
  list.Clear();
  list.SetBottomAligned(false);
}

void AppendListRows(wxSkinListCtrl& list, const std::vector<ListRow>& rows, std::size_t from, std::size_t to) {
  const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  // The end is cut to the rows there are, so a caller can step in fixed batches: rows 90 to 120 of
  // 100 add 90 to 99. The repaint waits until the batch is in.
  for (std::size_t i = from; i < std::min(to, rows.size()); ++i) {
    const ListRow& row = rows[i];
    const wxSkinListItem cells[3] = {Cell(0, row.kind, font), Cell(1, row.date, font), Cell(2, row.name, font)};
    list.AddRow(3, cells);
  }
  list.Refresh();
}

ListGeometry GeometryOf(const wxSkinListCtrl& list, const wxSkinVSlider& slider) {
  return {list.GetRowCount(), list.GetRowHeight(0), list.GetClientSize().y, slider.GetMax()};
}

void SyncListToSlider(wxSkinListCtrl& list, wxSkinVSlider& slider) {
  const ListGeometry geometry = GeometryOf(list, slider);
  // This calls the overload that takes a geometry, not this function again. It reads the slider
  // before the branch below may put it back to 0.
  const ListScrollPosition position = tarvix::SyncListToSlider(geometry, slider.GetValue());
  if (!CanScroll(geometry)) {
    MoveSlider(slider, 0);
    list.SetBottomAligned(false);
  } else {
    list.SetBottomAligned(position.bottom_aligned);
  }
  list.SetTopRow(position.top_row);
  list.Refresh(false);
}

void ScrollListUp(wxSkinListCtrl& list, wxSkinVSlider& slider) {
  // No value means there is nothing to scroll. Otherwise the slider moves first, because
  // SyncListToSlider reads the position back from it.
  if (const auto value = tarvix::ScrollListUp(GeometryOf(list, slider), slider.GetValue())) {
    MoveSlider(slider, *value);
    SyncListToSlider(list, slider);
  }
}

void ScrollListDown(wxSkinListCtrl& list, wxSkinVSlider& slider) {
  if (const auto value = tarvix::ScrollListDown(GeometryOf(list, slider), slider.GetValue())) {
    MoveSlider(slider, *value);
    SyncListToSlider(list, slider);
  }
}

}  // namespace tarvix
