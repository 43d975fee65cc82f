/*
 * Turns an image into a window region: an empty one for an invalid image, the full rectangle
 * without a mask, otherwise the union of the rectangles found outside the mask colour.
 */
#include "skin/skin_shape_region.h"

#include "skin/mask_shape.h"

wxRegion RegionFromImageMask(const wxImage& image) {
  if (!image.IsOk()) return wxRegion();
  if (!image.HasMask()) return wxRegion(0, 0, image.GetWidth(), image.GetHeight());
  wxRegion region;
  for (const tarvix::SkinRect& rect : tarvix::OpaqueRectangles(image.GetData(), image.GetWidth(), image.GetHeight(),
                                                               image.GetMaskRed(), image.GetMaskGreen(),
                                                               image.GetMaskBlue()))
    region.Union(rect.x, rect.y, rect.width, rect.height);
  return region;
}
