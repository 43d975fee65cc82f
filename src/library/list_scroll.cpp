#include "library/list_scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvix {

namespace {

std::int64_t ContentHeight(const ListGeometry& list) {
  return static_cast<std::int64_t>(list.rows) * list.pitch;
}

// Slider distance of one row, in single precision as the slider works; infinite when no whole
// row is hidden, so that one step goes straight to either end.
float StepOf(const ListGeometry& list) {
  const int hidden = HiddenRows(list);
  if (hidden == 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(list.slider_max) / static_cast<float>(hidden);
}

}  // namespace

bool CanScroll(const ListGeometry& list) { return list.pitch > 0 && list.height < ContentHeight(list); }

int HiddenRows(const ListGeometry& list) {
  if (!CanScroll(list)) return 0;
  return static_cast<int>((ContentHeight(list) - list.height) / list.pitch);
}

ListScrollPosition SyncListToSlider(const ListGeometry& list, int slider_value) {
  ListScrollPosition position;
  if (!CanScroll(list)) return position;
  position.slider_value = slider_value;
  const int hidden = HiddenRows(list);
  if (list.slider_max > 0) {
    const double top = std::trunc(static_cast<double>(hidden) * slider_value / list.slider_max);
    // A step past the end (the slider maximum plus one) must not show rows below the last one.
    position.top_row = static_cast<int>(std::clamp(top, 0.0, static_cast<double>(hidden)));
  }
  // Bottom alignment only for a row other than the first, so the first row is visible at the top.
  position.bottom_aligned = position.top_row != 0;
  return position;
}

// With more hidden rows than slider units a step is less than one unit; it still moves by one, or the buttons
// and the wheel would do nothing on a long list.
std::optional<int> ScrollListUp(const ListGeometry& list, int slider_value) {
  if (!CanScroll(list)) return std::nullopt;
  const float moved = static_cast<float>(slider_value) - StepOf(list);
  if (moved < 0) return 0;
  return std::min(static_cast<int>(std::trunc(moved)), std::max(slider_value - 1, 0));
}

std::optional<int> ScrollListDown(const ListGeometry& list, int slider_value) {
  if (!CanScroll(list)) return std::nullopt;
  const float moved = static_cast<float>(slider_value) + StepOf(list);
  if (moved <= static_cast<float>(list.slider_max))
    return std::max(static_cast<int>(std::trunc(moved)), std::min(slider_value + 1, list.slider_max));
  return list.slider_max > 0 ? list.slider_max + 1 : slider_value;
}

}  // namespace tarvix
