// The remembered place of the main window: read back as written, and used only where the window can still be
// reached on one of the screens now there.
#include <gtest/gtest.h>

#include "app/window_place.h"

namespace tarvix {
namespace {

TEST(WindowPlace, TheSettingReadsBackAsWrittenAndNothingElseIsAPlace) {
  EXPECT_EQ(ParseWindowPlace(FormatWindowPlace(120, -30)), std::make_pair(120, -30));
  for (const char* text : {"", "12", "12,", "a,b", "12,34,", "12,34 ", " 1,2x"}) EXPECT_FALSE(ParseWindowPlace(text)) << text;
}

TEST(WindowPlace, APlaceIsKeptOnlyWhereTheWindowsTopStripIsWhollyOnAScreen) {
  const std::vector<WindowPlaceRect> two_screens = {{0, 32, 1366, 736}, {1366, 0, 1920, 1080}};
  struct Case {
    const char* name;
    std::optional<std::pair<int, int>> saved;
    bool kept;
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, false},
      {"on the first screen, below its panel", std::make_pair(100, 40), true},
      {"under the panel", std::make_pair(100, 10), false},
      {"on the second screen", std::make_pair(2000, 100), true},
      {"across both screens", std::make_pair(1000, 100), false},
      {"on a screen unplugged since", std::make_pair(4000, 100), false},
      {"its bottom off the screen is no matter", std::make_pair(100, 700), true},
      {"its top strip cut by the screen's bottom", std::make_pair(100, 740), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = PlaceToRestore(c.saved, 964, 768, 46, two_screens);
    EXPECT_EQ(place.has_value(), c.kept);
    if (place) {
      EXPECT_EQ(*place, *c.saved);
    }
  }
  EXPECT_FALSE(PlaceToRestore(std::make_pair(0, 0), 964, 768, 46, {}));
}

}  // namespace
}  // namespace tarvix
