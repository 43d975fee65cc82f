#pragma once
// Where the map page loads the map service's script from, and the key it presents there.
// The key is a secret of the build: never print, log or show it (nor the page text that carries it).
#include <string>

namespace tarvix {

struct MapService {
  std::string script_origin;  // scheme and host, e.g. https://maps.googleapis.com
  std::string api_key;
};

// The service this build was configured with (build settings TARVIX_MAP_SCRIPT_ORIGIN and TARVIX_MAP_API_KEY).
const MapService& BuiltInMapService();

// The address the map page is shown under. A page given as text has none of its own (empty: about:blank), which may
// load the service's script from the network; a service in a local folder (a file: origin) is reachable only from a
// page that is itself local, so the page then takes that folder as its address.
std::string MapPageAddress(const MapService& service);

// How the map pane names itself to the servers it loads from (tile servers ask every client to name its program),
// e.g. "Tarvix/0.1.0 (dashcam recording viewer)".
std::string MapUserAgent();

}  // namespace tarvix
