#pragma once
// Window regions of skinned frames and controls, from the masks of their pictures.
#include <wx/image.h>
#include <wx/region.h>

// The region of an image's opaque pixels: those not of its mask colour, or all of them when it has no mask.
wxRegion RegionFromImageMask(const wxImage& image);
