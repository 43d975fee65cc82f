// The map window's geometry: pane and page sizes, script call arguments, docking and the left-edge snap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "map/map_layout.h"

namespace tarvix {
namespace {

using Texts = std::vector<std::string>;

TEST(MapLayout, PaneAndPageSizes) {
  const struct {
    ScreenSize window;
    int pane_y;
    ScreenSize pane;
    Texts resize;
  } cases[] = {
      {{300, 400}, 40, {278, 322}, {"255", "305"}},
      {{40, 80}, 40, {18, 2}, {"1", "1"}},
      {{45, 95}, 40, {23, 17}, {"1", "1"}},
      {{46, 96}, 40, {24, 18}, {"1", "1"}},
      {{47, 97}, 40, {25, 19}, {"2", "2"}},
      {{10, 50}, 40, {1, 1}, {"1", "1"}},
      {{1280, 1024}, 0, {1258, 986}, {"1235", "929"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
    EXPECT_EQ(BrowserPaneSize(c.window, c.pane_y), c.pane);
    EXPECT_EQ(ResizeWindowArguments(MapPageSize(c.window)), c.resize);
  }
}

TEST(MapLayout, MovePosArgumentsAreRangeCheckedDegrees) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double latitude, longitude;
    Texts expected;
  } cases[] = {
      {kStartLatitudeNmea, kStartLongitudeNmea, {"37.343898", "127.105998"}},
      {-3720.6339, -12706.3599, {"-37.343898", "-127.105998"}},
      {9500, 12706.3599, {"0.000000", "127.105998"}},
      {9000.5, -18000.5, {"0.000000", "0.000000"}},
      {-9000.5, 18000.5, {"0.000000", "0.000000"}},
      {9000, -18000, {"90.000000", "-180.000000"}},
      {nan, -inf, {"0.000000", "0.000000"}},
      {0, 0, {"0.000000", "0.000000"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MovePosArguments(c.latitude, c.longitude), c.expected) << c.latitude << ", " << c.longitude;
}

TEST(MapLayout, StartsBesideTheMainWindowAndFollowsItsDrags) {
  const ScreenPoint main{100, 50};
  const ScreenPoint map = MapStartPosition(main);
  EXPECT_EQ(map, (ScreenPoint{1064, 50}));
  const ScreenPoint offset = MapOffset(main, map);
  EXPECT_EQ(offset, (ScreenPoint{-964, 0}));
  EXPECT_EQ(DockedMapPosition({180, -20}, offset), (ScreenPoint{1144, -20}));
  // After a snap to the left edge the offset is positive.
  EXPECT_EQ(DockedMapPosition({200, 80}, MapOffset(main, {-194, 50})), (ScreenPoint{-94, 80}));
}

TEST(MapLayout, SnapToTheMainWindowsLeftEdge) {
  const ScreenRect main{{100, 100}, {964, 768}};  // snapping height: y from 100 to 838
  const struct {
    const char* name;
    ScreenRect window;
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
