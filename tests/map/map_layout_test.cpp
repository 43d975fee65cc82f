// The map window's geometry: pane and page sizes, the resize call's arguments and docking.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvix
