#pragma once
// Arithmetic of the file list's vertical scrolling: which row is on top for a slider value, and
// the slider value after a step up or down.
#include <optional>

namespace tarvix {

struct ListGeometry {
  int rows = 0;        // number of rows
  int pitch = 0;       // row height plus the one-pixel gap; 0 for an empty list
  int height = 0;      // height of the list control
  int slider_max = 0;  // slider maximum
};

struct ListScrollPosition {
  int top_row = 0;
  bool bottom_aligned = false;
  // The slider value to show; 0 when the list is too short to scroll.
  int slider_value = 0;
};

// True when the rows do not fit into the control.
bool CanScroll(const ListGeometry& list);
// Rows that do not fit: (rows * pitch - height) / pitch; 0 when everything fits.
int HiddenRows(const ListGeometry& list);

// Top row for the slider value; a list that fits resets the slider to 0.
ListScrollPosition SyncListToSlider(const ListGeometry& list, int slider_value);
// Slider value after one step up or down; nothing when the list cannot scroll.
std::optional<int> ScrollListUp(const ListGeometry& list, int slider_value);
std::optional<int> ScrollListDown(const ListGeometry& list, int slider_value);

}  // namespace tarvix
