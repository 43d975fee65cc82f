#pragma once
// The map page shown by the map window: an XHTML page that loads the map service's script, draws a road map with
// one marker, and defines the script functions load, move_pos and resizeWindow through which the window drives it.
#include <cstdint>
#include <string>

#include "map/map_service.h"

namespace tarvix {

class ScriptBuilder {
 public:
  explicit ScriptBuilder(MapService service = BuiltInMapService());
  virtual ~ScriptBuilder() = default;

  void SetZoom(int32_t zoom) { zoom_ = zoom; }
  // Centre of the map and place of the marker, in decimal degrees.
  void SetCenter(double latitude, double longitude) {
    latitude_ = latitude;
    longitude_ = longitude;
  }
  // Rewrites the page text from the current zoom and centre.
  void BuildPage();
  // The text of the last build (empty before the first); it carries the service key, so never log it.
  const std::string& PageText() const { return page_; }

  int32_t Zoom() const { return zoom_; }
  double CenterLatitude() const { return latitude_; }
  double CenterLongitude() const { return longitude_; }

 private:
  MapService service_;
  int32_t zoom_ = 13;
  double latitude_ = 0.0;
  double longitude_ = 0.0;
  std::string page_;
};

}  // namespace tarvix
