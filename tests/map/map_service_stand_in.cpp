#include "map_service_stand_in.h"

namespace tarvix::test {

namespace {

// Positions keep the numbers they were given; the map remembers its centre, the marker its position, and both are
// left in page globals (standInMap, standInMarker) for the test to read.
constexpr const char* kStandInScript = R"js(
var google = { maps: {
  MapTypeId: { ROADMAP: "roadmap" },
  Animation: { DROP: 2 },
  LatLng: function (latitude, longitude) { this.latitude = Number(latitude); this.longitude = Number(longitude); },
  Map: function (element, options) {
    if (!element) throw new Error("no map element");
    this.element = element; this.zoom = options.zoom; this.center = options.center; this.mapTypeId = options.mapTypeId;
    window.standInMap = this;
  },
  Marker: function (options) {
    this.position = options.position; this.map = options.map; this.animation = options.animation;
    window.standInMarker = this;
  }
} };
google.maps.LatLng.prototype.lat = function () { return this.latitude; };
google.maps.LatLng.prototype.lng = function () { return this.longitude; };
google.maps.Map.prototype.getCenter = function () { return this.center; };
google.maps.Map.prototype.setCenter = function (position) { this.center = position; };
google.maps.Map.prototype.panTo = function (position) { this.center = position; };
google.maps.Marker.prototype.getPosition = function () { return this.position; };
google.maps.Marker.prototype.setPosition = function (position) { this.position = position; };
)js";

}  // namespace

MapServiceStandIn::MapServiceStandIn() { folder_.Write("maps/api/js", kStandInScript); }

MapService MapServiceStandIn::Service() const { return {"file://" + folder_.path().string(), "stand-in-key"}; }

}  // namespace tarvix::test
