// The snap of a tool window to the main window's left edge.
#include <gtest/gtest.h>

#include <optional>

#include "platform/window_geometry.h"

namespace tarvix {
namespace {

TEST(WindowGeometry, SnapToTheMainWindowsLeftEdge) {
  // Position, then size: the left edge is x = 100 and the bottom y = 868, so the lowest snapping
  // row lies 30 px above the bottom.
  const ScreenRect main{{100, 100}, {964, 768}};  // snapping height: y from 100 to 838
  // A right edge at most 10 px to either side of x = 100 moves to x = 106, so the new x is 106 -
  // 300 = -194 or 106 - 405 = -299. With the top above the main window, the bottom must reach y =
  // 130: -270 + 400 just does.
  const struct {
    const char* name;
    ScreenRect window;
    // A snap changes only x and keeps y; nullopt means no snap.
    std::optional<ScreenPoint> snapped;
  } cases[] = {
      {"map window, right edge 7 px right of the left edge", {{-193, 100}, {300, 400}}, ScreenPoint{-194, 100}},
      {"right edge 10 px right", {{-190, 300}, {300, 400}}, ScreenPoint{-194, 300}},
      {"right edge 11 px right", {{-189, 300}, {300, 400}}, std::nullopt},
      {"right edge 10 px left", {{-210, 300}, {300, 400}}, ScreenPoint{-194, 300}},
      {"right edge 11 px left", {{-211, 300}, {300, 400}}, std::nullopt},
      {"settings window, 8 px left", {{-313, 200}, {405, 615}}, ScreenPoint{-299, 200}},
      {"settings window, 11 px left", {{-316, 200}, {405, 615}}, std::nullopt},
      {"top at the lowest snapping row", {{-194, 838}, {300, 400}}, ScreenPoint{-194, 838}},
      {"top below it", {{-194, 839}, {300, 400}}, std::nullopt},
      {"top above, bottom inside", {{-194, -200}, {300, 400}}, ScreenPoint{-194, -200}},
      {"top above, bottom just short", {{-194, -271}, {300, 400}}, std::nullopt},
      {"top above, bottom reaching the top row", {{-194, -270}, {300, 400}}, ScreenPoint{-194, -270}},
      {"covering the whole height", {{-194, 0}, {300, 1000}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SnapToLeftEdge(c.window, main), c.snapped) << c.name;
}

}  // namespace
}  // namespace tarvix
