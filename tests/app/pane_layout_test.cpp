/*
 * Checks PaneAreaAt against a table of points on, and one pixel inside, the edges of the two
 * double-click areas.
 */
#include "app/pane_layout.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

TEST(PaneLayout, DoubleClickAreasLieInsideThePanesWithTheGapBetweenThemInNeither) {
  // Edge pixels count as outside: x 3 and 643 miss the large area, while 4 and 642 hit it.
  struct Case {
    int x, y;
    PaneArea area;
  } const cases[] = {
      {4, 47, PaneArea::kLarge},    {642, 405, PaneArea::kLarge}, {3, 200, PaneArea::kNone},
      {300, 46, PaneArea::kNone},   {300, 406, PaneArea::kNone},  {643, 200, PaneArea::kNone},
      {646, 200, PaneArea::kNone},  {647, 80, PaneArea::kSmall},  {954, 313, PaneArea::kSmall},
      {955, 200, PaneArea::kNone},  {800, 79, PaneArea::kNone},   {800, 314, PaneArea::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(PaneAreaAt(c.x, c.y), c.area) << c.x << "," << c.y;
}

}  // namespace
}  // namespace tarvix
