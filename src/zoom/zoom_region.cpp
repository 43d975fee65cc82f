/*
 * Does the zoom arithmetic in fractions of the picture and turns it into pixels only in RegionIn,
 * whose result CropBorders rewrites as border widths. At factor f the part shown spans 1/f of each
 * side around the centre. Each change of factor or centre ends in KeepInside, so that span stays
 * within 0 to 1.
 */
#include "zoom/zoom_region.h"

#include <algorithm>
#include <cmath>

namespace tarvix {
namespace {

double Clamp(double value, double low, double high) { return std::max(low, std::min(high, value)); }

}  // namespace

bool ZoomRegion::ZoomAround(int steps, ShownPoint at) {
  const int step = std::max(0, std::min(kSteps - 1, step_ + steps));
  // Compares the clamped step, so zooming in at the largest factor reports no change and leaves
  // the centre alone.
  if (step == step_) return false;
  const double before = Factor();
  // The picture point under `at`, which stays under it at the new factor.
  const double u = centre_x_ - 0.5 / before + Clamp(at.x, 0, 1) / before;
  const double v = centre_y_ - 0.5 / before + Clamp(at.y, 0, 1) / before;
  step_ = step;
  const double after = Factor();
  // Solves the formula for u above for the new centre. From 1x to 2x at x = 0.25, u is 0.25 and
  // the centre becomes 0.25 - 0.125 + 0.25 = 0.375.
  centre_x_ = u - Clamp(at.x, 0, 1) / after + 0.5 / after;
  centre_y_ = v - Clamp(at.y, 0, 1) / after + 0.5 / after;
  KeepInside();
  return true;
}

bool ZoomRegion::PanBy(double across, double down) {
  const double x = centre_x_, y = centre_y_;
  // Divided by the factor because the move is in widths of the part shown: at 2x, 0.5 across
  // shifts the centre by 0.25.
  centre_x_ += across / Factor();
  centre_y_ += down / Factor();
  KeepInside();
  return x != centre_x_ || y != centre_y_;
}

bool ZoomRegion::Reset() {
  // The step alone tells, as KeepInside leaves only 0.5 as a centre at 1x.
  const bool changed = step_ != 0;
  *this = ZoomRegion();
  return changed;
}

void ZoomRegion::KeepInside() {
  const double half = 0.5 / Factor();
  centre_x_ = Clamp(centre_x_, half, 1 - half);
  centre_y_ = Clamp(centre_y_, half, 1 - half);
}

PictureRect ZoomRegion::RegionIn(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  if (!IsZoomed()) return {0, 0, width, height};
  PictureRect region;
  region.width = std::max(1, static_cast<int>(std::lround(width / Factor())));
  region.height = std::max(1, static_cast<int>(std::lround(height / Factor())));
  // A 320x180 picture at 1.5x, centred, gives 213x120 at 54,30, and CropBorders makes
  // "54+30+53+30" of it.
  region.x = static_cast<int>(std::lround(centre_x_ * width - region.width / 2.0));
  region.y = static_cast<int>(std::lround(centre_y_ * height - region.height / 2.0));
  // Keeps the far edge within the picture; CropBorders answers a negative border with an empty
  // crop, which shows everything.
  region.x = std::max(0, std::min(width - region.width, region.x));
  region.y = std::max(0, std::min(height - region.height, region.y));
  return region;
}

std::string CropBorders(const PictureRect& region, int width, int height) {
  if (region.width <= 0 || region.height <= 0 || (region == PictureRect{0, 0, width, height})) return {};
  const int right = width - region.x - region.width, bottom = height - region.y - region.height;
  if (region.x < 0 || region.y < 0 || right < 0 || bottom < 0) return {};
  return std::to_string(region.x) + "+" + std::to_string(region.y) + "+" + std::to_string(right) + "+" +
         std::to_string(bottom);
}

ShownPoint PointOnShownPart(int pane_x, int pane_y, int pane_width, int pane_height, int picture_width,
                            int picture_height) {
  if (pane_width <= 0 || pane_height <= 0) return {};
  // With the picture size unknown, the whole pane counts as picture.
  double shown_width = pane_width, shown_height = pane_height;
  if (picture_width > 0 && picture_height > 0) {
    // The part shown has the picture's shape: bars above and below, or beside it.
    const double scale = std::min(static_cast<double>(pane_width) / picture_width,
                                  static_cast<double>(pane_height) / picture_height);
    shown_width = picture_width * scale;
    shown_height = picture_height * scale;
  }
  const double left = (pane_width - shown_width) / 2, top = (pane_height - shown_height) / 2;
  // A point on a bar falls on the nearest edge. For a 320x180 picture in a 400x400 pane the scale
  // is 1.25 and the top bar 87.5 high, so y 200 gives 0.5 and y 50 gives 0.
  return {Clamp((pane_x - left) / shown_width, 0, 1), Clamp((pane_y - top) / shown_height, 0, 1)};
}

}  // namespace tarvix
