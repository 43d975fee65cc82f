/*
 * Places the front picture, the optional rear picture and the text bar for one clip, all in pixels
 * from the top left corner. The pictures are placed first because they settle the final width,
 * then the bar is fitted to that width and adds its height below them. Sizes are kept even along
 * the way, as the clip's width and height must be even.
 */
#include "clip/clip_geometry.h"

#include <algorithm>
#include <cmath>

namespace tarvix {

namespace {

constexpr int kSmallestFontSize = 10;
constexpr int kFieldGapChars = 3;

// Nearest even number, never below 2: 5.0 becomes 6 and 0.4 becomes 2.
int Even(double value) { return std::max(2, static_cast<int>(std::lround(value / 2)) * 2); }
int EvenUp(int value) { return value + (value & 1); }

// Width in characters of fields first to last on one row, with a gap between neighbours. All four
// need 19 + 8 + 23 + 23 + 9 = 82.
int CharsOfFields(int first, int last) {
  int chars = 0;
  for (int f = first; f <= last; ++f) chars += kBarFieldChars[f] + (f > first ? kFieldGapChars : 0);
  return chars;
}

// Lays the fields out on one row when the text is still readable that way, otherwise on two (time and speed, then
// position and G-sensor), and sizes the bar to hold them.
void LayOutBar(ClipGeometry& g, int picture_height) {
  const int margin = std::max(4, g.width / 80);
  const int usable = g.width - 2 * margin;
  const auto size_for = [&](int chars) { return static_cast<int>(usable / (chars * kCharWidthEm)); };
  // Never below the smallest size, since std::clamp needs its lower bound not to exceed its upper
  // one.
  const int largest = std::max(kSmallestFontSize, picture_height / 18);
  int rows = 1;
  int size = size_for(CharsOfFields(kBarTime, kBarGSensor));
  // Below 15 pixels two rows are used. A width of 640 leaves 624 usable, which gives 12 for 82
  // characters, but 20 for the 49 of the longer row.
  if (size < kSmallestFontSize * 3 / 2) {
    rows = 2;
    size = size_for(std::max(CharsOfFields(kBarTime, kBarSpeed), CharsOfFields(kBarPosition, kBarGSensor)));
  }
  g.font_size = std::clamp(size, kSmallestFontSize, largest);

  const double char_width = g.font_size * kCharWidthEm;
  const int line_height = static_cast<int>(std::lround(g.font_size * 1.4));
  const int padding = g.font_size / 3;
  g.bar = ClipBox{0, picture_height, g.width, EvenUp(rows * line_height + 2 * padding)};
  int column = 0;
  for (int f = 0; f < kBarFieldCount; ++f) {
    const int row = rows == 2 && f >= kBarPosition ? 1 : 0;
    if (rows == 2 && f == kBarPosition) column = 0;
    g.fields[f] = ClipBox{margin + static_cast<int>(std::lround(column * char_width)),
                          g.bar.y + padding + row * line_height,
                          static_cast<int>(std::ceil(kBarFieldChars[f] * char_width)), line_height};
    column += kBarFieldChars[f] + kFieldGapChars;
  }
}

}  // namespace

ClipGeometry ClipGeometryFor(ClipLayout layout, int front_width, int front_height, int rear_width, int rear_height) {
  ClipGeometry g;
  g.front = ClipBox{0, 0, front_width, front_height};
  const int picture_height = EvenUp(front_height);
  g.width = EvenUp(front_width);
  g.has_rear = rear_width > 0 && rear_height > 0;
  if (g.has_rear && layout == ClipLayout::kSideBySide) {
    // Scaled to the front picture's height with the rear's proportions kept; the clip grows by
    // this width.
    const int width = Even(static_cast<double>(rear_width) * front_height / rear_height);
    g.rear = ClipBox{g.width, 0, width, picture_height};
    g.width += width;
  } else if (g.has_rear) {
    g.rear_border = std::max(1, front_width / 640);
    const int width = Even(front_width / 3.0);
    const int height = Even(static_cast<double>(width) * rear_height / rear_width);
    const int margin = Even(std::max(4, front_width / 64));
    // The frame lies outside this box, so its thickness is added to the margin. For 1920 x 1080
    // and a 16:9 rear, the box is 640 x 360 at x = 1920 - 30 - 3 - 640 = 1247, y = 33.
    g.rear = ClipBox{g.width - margin - g.rear_border - width, margin + g.rear_border, width, height};
  }
  LayOutBar(g, picture_height);
  g.height = picture_height + g.bar.height;
  return g;
}

}  // namespace tarvix
