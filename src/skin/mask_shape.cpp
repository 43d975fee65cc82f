/*
 * Turns a picture into rectangles by scanning it from top to bottom with one set of open runs.
 * While a row's runs equal the open set, its rectangles grow downwards; at the first difference
 * the whole set is closed and the row's own runs become the next one.
 */
#include "skin/mask_shape.h"

#include <cstddef>

namespace tarvix {
namespace {

struct Run {
  std::int32_t left;
  std::int32_t right;  // one past the last pixel
  bool operator==(const Run& other) const { return left == other.left && right == other.right; }
};

std::vector<Run> RowRuns(const unsigned char* row, std::int32_t width, unsigned char r, unsigned char g,
                         unsigned char b) {
  std::vector<Run> runs;
  std::int32_t x = 0;
  const auto opaque = [&](std::int32_t at) {
    const unsigned char* pixel = row + static_cast<std::size_t>(at) * 3;
    return pixel[0] != r || pixel[1] != g || pixel[2] != b;
  };
  while (x < width) {
    while (x < width && !opaque(x)) ++x;
    const std::int32_t left = x;
    while (x < width && opaque(x)) ++x;
    if (x > left) runs.push_back({left, x});
  }
  return runs;
}

}  // namespace

std::vector<SkinRect> OpaqueRectangles(const unsigned char* rgb, std::int32_t width, std::int32_t height,
                                       unsigned char r, unsigned char g, unsigned char b) {
  std::vector<SkinRect> rectangles;
  if (!rgb || width <= 0 || height <= 0) return rectangles;
  std::vector<Run> open_runs;  // the runs of the rows above that are still growing downwards
  std::int32_t open_top = 0;
  const auto close_open = [&](std::int32_t bottom) {
    for (const Run& run : open_runs)
      rectangles.push_back({run.left, open_top, run.right - run.left, bottom - open_top});
  };
  for (std::int32_t y = 0; y < height; ++y) {
    std::vector<Run> runs = RowRuns(rgb + static_cast<std::size_t>(y) * width * 3, width, r, g, b);
    // With the run {1, 5} in rows 2 to 4 and other runs in row 5, the set opened at 2 closes at 5
    // as x 1, y 2, width 4, height 3.
    if (runs == open_runs) continue;
    close_open(y);
    open_runs = std::move(runs);
    open_top = y;
  }
  // The loop closes a set only when a different row follows, so the last one is still open here.
  close_open(height);
  return rectangles;
}

}  // namespace tarvix
