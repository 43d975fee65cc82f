#pragma once
// The content-security policies of the map pages: what a page may load and where it may connect, so that nothing
// but the program's own scripts runs in the map pane and it reaches no other server than the map's.
#include <string>

namespace tarvix {

// The source expression of the server a tile address names (scheme, host and port), for the policy's images:
// "http://127.0.0.1:8080", "https://*.tile.openstreetmap.org" for a server named by subdomain ({s}); empty when the
// address names no server that a policy can name safely.
std::string TileServerSource(const std::string& tile_address);

// "'sha256-...'": the source expression that lets exactly this inline script run.
std::string InlineScriptSource(const std::string& script);

// The keyless page: scripts only from the program's own files and its one inline script, images only from the tile
// server (and the page's own files), no connections, frames, plugins or forms.
std::string LeafletPagePolicy(const std::string& tile_address, const std::string& inline_script);

// The keyed service's page: the service's script and what it loads, from the service's own hosts only.
std::string ServicePagePolicy(const std::string& script_origin);

// The policy as the page's first element in its head.
std::string PolicyElement(const std::string& policy);

}  // namespace tarvix
