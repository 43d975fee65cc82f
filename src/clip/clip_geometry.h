#pragma once
// Where everything stands in a clip's picture: the front camera at full size, the rear camera in a corner or beside
// it, and the text bar below the pictures with one box per value, so that no bar text ever hides the road.
#include <array>

#include "clip/clip_request.h"

namespace tarvix {

struct ClipBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The values of the bar, left to right.
enum ClipBarField { kBarTime = 0, kBarSpeed, kBarPosition, kBarGSensor, kBarFieldCount };

// Longest text of each field, in characters (a monospaced font keeps every text inside its box).
inline constexpr std::array<int, kBarFieldCount> kBarFieldChars = {19, 8, 23, 23};

struct ClipGeometry {
  int width = 0;  // the clip's picture, even in both directions
  int height = 0;
  ClipBox front;            // the front picture, unscaled
  bool has_rear = false;    // the rear picture, scaled to `rear`
  ClipBox rear;             // picture in picture: inside a white frame of `rear_border` pixels
  int rear_border = 0;
  ClipBox bar;              // the black bar across the bottom
  int font_size = 0;        // pixels
  std::array<ClipBox, kBarFieldCount> fields{};  // where each value's text is drawn
};

// A monospaced font's characters are at most this many em wide (DejaVu Sans Mono: 0.602).
inline constexpr double kCharWidthEm = 0.61;

// The geometry of a clip with a front picture of front_width x front_height and a rear picture of
// rear_width x rear_height (0 x 0 without a rear stream).
ClipGeometry ClipGeometryFor(ClipLayout layout, int front_width, int front_height, int rear_width, int rear_height);

}  // namespace tarvix
