#pragma once
// The two cameras' pictures at one moment of a recording, decoded with FFmpeg (the viewer's players are not needed),
// as cairo pictures for the report and PNG files for the package.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tarvix {

struct SurfaceFreer {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Picture = std::unique_ptr<cairo_surface_t, SurfaceFreer>;

struct MomentPictures {
  Picture front;  // either may be missing: a recording without a rear stream, or a moment past its end
  Picture rear;
};

// The first picture of each camera at or after `moment_ms` of playback time.
MomentPictures PicturesAt(const std::string& recording_path, std::int64_t moment_ms);

}  // namespace tarvix
