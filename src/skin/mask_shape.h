#pragma once
// The opaque part of a masked picture as a few rectangles: runs of opaque pixels per row, with equal runs of
// neighbouring rows merged. Window shapes are rebuilt at every size, so this has to be quick.
#include <cstdint>
#include <vector>

#include "skin/skin_defs.h"

namespace tarvix {

// rgb holds width * height pixels of three bytes; pixels of the mask colour are transparent.
std::vector<SkinRect> OpaqueRectangles(const unsigned char* rgb, std::int32_t width, std::int32_t height,
                                       unsigned char mask_red, unsigned char mask_green, unsigned char mask_blue);

}  // namespace tarvix
