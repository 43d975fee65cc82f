#include "map/map_service.h"

// Generated at configure time from the build settings; only this file sees it.
#include "map_service_settings.h"

namespace tarvix {

const MapService& BuiltInMapService() {
  static const MapService service{TARVIX_MAP_SCRIPT_ORIGIN_VALUE, TARVIX_MAP_API_KEY_VALUE};
  return service;
}

std::string MapPageAddress(const MapService& service) {
  if (service.script_origin.rfind("file:", 0) != 0) return {};
  return service.script_origin + "/";
}

std::string MapUserAgent() { return std::string("Tarvix/") + TARVIX_PROGRAM_VERSION_VALUE + " (dashcam recording viewer)"; }

}  // namespace tarvix
