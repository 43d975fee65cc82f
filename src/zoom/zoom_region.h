#pragma once
// How far one camera's picture is zoomed and which part of it is shown, kept as fractions of the picture so that
// the same part stays shown when the next recording's picture has another size; and the pixel arithmetic around
// it: the part in pixels, the media library's crop of it, and where a pane point falls on the picture.
#include <string>

namespace tarvix {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
  bool operator!=(const PictureRect& other) const { return !(*this == other); }
};

// A point as fractions (0 to 1) across and down the part of the picture shown.
struct ShownPoint {
  double x = 0.5;
  double y = 0.5;
};

class ZoomRegion {
 public:
  // The factors the wheel and the keys step through, 1 first.
  static constexpr double kFactors[] = {1, 1.5, 2, 3, 4, 6, 8};
  static constexpr int kSteps = sizeof kFactors / sizeof kFactors[0];

  double Factor() const { return kFactors[step_]; }
  bool IsZoomed() const { return step_ > 0; }
  // The centre of the part shown, as fractions of the picture.
  double CentreX() const { return centre_x_; }
  double CentreY() const { return centre_y_; }

  // `steps` factors up (in) or down (out), within 1 and the largest; the picture point at `at` stays where it is on
  // the pane, as far as the picture's edges allow. False when nothing changed.
  bool ZoomAround(int steps, ShownPoint at = {});
  // Moves the part shown by these fractions of its own width and height (positive: right and down), up to the
  // picture's edges. False when nothing changed.
  bool PanBy(double across, double down);
  // Back to the whole picture.
  bool Reset();

  // The part shown of a picture of this size, in its pixels: the picture's shape, at least one pixel, inside it.
  PictureRect RegionIn(int width, int height) const;

 private:
  void KeepInside();

  int step_ = 0;
  double centre_x_ = 0.5;
  double centre_y_ = 0.5;
};

// The media library's crop of `region` of a picture of this size: its borders as "left+top+right+bottom" in pixels
// (the library's "WxH+X+Y" form is misread by an output that already shows a picture). Empty for the whole picture.
std::string CropBorders(const PictureRect& region, int width, int height);

// Where a pane point (pane pixels) falls on the shown part of a picture, when the pane shows that part whole,
// fitted by its shape and centred: fractions across and down it, kept within 0 to 1.
ShownPoint PointOnShownPart(int pane_x, int pane_y, int pane_width, int pane_height, int picture_width,
                            int picture_height);

}  // namespace tarvix
