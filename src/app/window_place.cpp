/*
 * Turns a window corner into the text a setting keeps and back, and checks a saved corner against
 * the present screens.
 */
#include "app/window_place.h"

#include <cstdio>

namespace tarvix {

std::string FormatWindowPlace(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::optional<std::pair<int, int>> ParseWindowPlace(const std::string& text) {
  int x = 0, y = 0, used = 0;
  // %n stores the number of characters read, so "10,20x" fails: 5 read, 6 present.
  if (std::sscanf(text.c_str(), "%d,%d%n", &x, &y, &used) != 2 || used != static_cast<int>(text.size()))
    return std::nullopt;
  return std::make_pair(x, y);
}

std::optional<std::pair<int, int>> PlaceToRestore(const std::optional<std::pair<int, int>>& saved, int width,
                                                  int height, int grip, const std::vector<WindowPlaceRect>& work_areas) {
  if (!saved || width <= 0 || height <= 0) return std::nullopt;
  const auto [x, y] = *saved;
  // A window lower than the grip is judged by its own height.
  const int strip = grip < height ? grip : height;
  for (const WindowPlaceRect& area : work_areas) {
    if (x >= area.x && y >= area.y && x + width <= area.x + area.width && y + strip <= area.y + area.height)
      return saved;
  }
  return std::nullopt;
}

}  // namespace tarvix
