// Window shapes from masked pictures: opaque runs per row, merged down while rows repeat.
#include "skin/mask_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvix {
namespace {

// A picture from rows of text: '.' is the mask colour (magenta), anything else opaque.
std::vector<unsigned char> Picture(const std::vector<std::string>& rows) {
  std::vector<unsigned char> rgb;
  for (const std::string& row : rows)
    for (char c : row) {
      const unsigned char level = c == '.' ? 255 : 0;
      rgb.insert(rgb.end(), {level, 0, level});
    }
  return rgb;
}

std::vector<SkinRect> Rectangles(const std::vector<std::string>& rows) {
  const std::vector<unsigned char> rgb = Picture(rows);
  return OpaqueRectangles(rgb.data(), static_cast<std::int32_t>(rows[0].size()),
                          static_cast<std::int32_t>(rows.size()), 255, 0, 255);
}

TEST(MaskShape, OpaqueRunsBecomeRectanglesMergedDownwards) {
  // A frame with cut corners and a hole in its middle.
  EXPECT_EQ((std::vector<SkinRect>{{1, 0, 4, 1}, {0, 1, 6, 1}, {0, 2, 2, 2}, {4, 2, 2, 2}, {0, 4, 6, 1},
                                   {1, 5, 4, 1}}),
            Rectangles({".####.",
                        "######",
                        "##..##",
                        "##..##",
                        "######",
                        ".####."}));
  EXPECT_EQ((std::vector<SkinRect>{{0, 0, 3, 2}}), Rectangles({"###", "###"}));
  EXPECT_EQ((std::vector<SkinRect>{}), Rectangles({"...", "..."}));
  EXPECT_EQ((std::vector<SkinRect>{{1, 1, 1, 1}}), Rectangles({"...", ".#.", "..."}));
  // Another colour with a masked red or green component is still opaque: all three must match.
  const unsigned char almost[] = {255, 0, 254};
  EXPECT_EQ((std::vector<SkinRect>{{0, 0, 1, 1}}), OpaqueRectangles(almost, 1, 1, 255, 0, 255));
  EXPECT_TRUE(OpaqueRectangles(nullptr, 4, 4, 0, 0, 0).empty());
}

}  // namespace
}  // namespace tarvix
