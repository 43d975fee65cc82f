#pragma once
// Where the main window opens: where the user left it the last time, when that place still lies on one of the
// screens (a screen unplugged since, or a smaller one, gives the centre instead).
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

struct WindowPlaceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The setting that keeps the place: "x,y" of the window's top left corner.
inline constexpr const char* kMainWindowPlaceKey = "window.main.place";

std::string FormatWindowPlace(int x, int y);
// Nothing for a text that is not two whole numbers.
std::optional<std::pair<int, int>> ParseWindowPlace(const std::string& text);

// The saved corner when a window of that size placed there has its whole title strip (the top `grip` pixels, by
// which the user moves it) inside one of the work areas; nothing otherwise.
std::optional<std::pair<int, int>> PlaceToRestore(const std::optional<std::pair<int, int>>& saved, int width,
                                                  int height, int grip, const std::vector<WindowPlaceRect>& work_areas);

}  // namespace tarvix
