#pragma once
// The map page shown by the map window: a page that draws a road map with one marker and defines the script
// functions move_pos and resizeWindow through which the window drives it. With the keyed map service it is an XHTML
// page that loads the service's script; without, the keyless OpenStreetMap page, which can also draw the whole drive.
#include <cstdint>
#include <string>
#include <utility>

#include "map/map_service.h"
#include "map/map_settings.h"

namespace tarvix {

// Which page the builder writes, and what that page needs.
struct MapPageSource {
  MapProvider provider = MapProvider::kOpenStreetMap;
  MapService service;                            // the keyed service's script address and key
  std::string tile_address = kOpenStreetMapTiles;  // the keyless page's tiles
  std::string leaflet_folder;                    // the folder holding leaflet.js: the keyless page's address
};

class ScriptBuilder {
 public:
  // The keyed service's page.
  explicit ScriptBuilder(MapService service = BuiltInMapService());
  explicit ScriptBuilder(MapPageSource source);
  virtual ~ScriptBuilder() = default;

  // Another page for the next build.
  void SetPageSource(MapPageSource source) { source_ = std::move(source); }
  const MapPageSource& PageSource() const { return source_; }
  // The address the page is to be shown under (empty: about:blank).
  std::string PageAddress() const;
  // Whether the page draws the whole drive (defines show_track).
  bool DrawsTrack() const { return source_.provider == MapProvider::kOpenStreetMap; }

  void SetZoom(int32_t zoom) { zoom_ = zoom; }
  // Centre of the map and place of the marker, in decimal degrees.
  void SetCenter(double latitude, double longitude) {
    latitude_ = latitude;
    longitude_ = longitude;
  }
  // Rewrites the page text from the current zoom and centre.
  void BuildPage();
  // The text of the last build (empty before the first); it may carry the service key, so never log it.
  const std::string& PageText() const { return page_; }

  int32_t Zoom() const { return zoom_; }
  double CenterLatitude() const { return latitude_; }
  double CenterLongitude() const { return longitude_; }

 private:
  void BuildServicePage();

  MapPageSource source_;
  int32_t zoom_ = 13;
  double latitude_ = 0.0;
  double longitude_ = 0.0;
  std::string page_;
};

}  // namespace tarvix
