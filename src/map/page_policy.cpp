#include "map/page_policy.h"

extern "C" {
#include <libavutil/base64.h>
#include <libavutil/mem.h>
#include <libavutil/sha.h>
}

#include <cstdint>
#include <memory>

namespace tarvix {

namespace {

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "host" or "host:port" as a policy may name it: a leftmost label that is a placeholder ({s}) becomes "*".
std::string HostSource(const std::string& authority) {
  std::string host = authority, port;
  if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return {};
  }
  if (host.size() > 3 && host[0] == '{') {
    const auto close = host.find('}');
    if (close == std::string::npos || close + 1 >= host.size() || host[close + 1] != '.') return {};
    host = "*" + host.substr(close + 1);
  }
  const std::string rest = host.rfind("*.", 0) == 0 ? host.substr(2) : host;
  if (rest.empty()) return {};
  for (const char c : rest)
    if (!IsHostCharacter(c)) return {};
  return port.empty() ? host : host + ":" + port;
}

}  // namespace

std::string TileServerSource(const std::string& tile_address) {
  for (const char* scheme : {"https://", "http://"}) {
    const std::string prefix = scheme;
    if (tile_address.rfind(prefix, 0) != 0) continue;
    const auto end = tile_address.find('/', prefix.size());
    const std::string host = HostSource(tile_address.substr(prefix.size(), end - prefix.size()));
    return host.empty() ? std::string() : prefix + host;
  }
  return {};
}

std::string InlineScriptSource(const std::string& script) {
  std::unique_ptr<AVSHA, void (*)(void*)> sha(av_sha_alloc(), av_free);
  std::uint8_t digest[32];
  av_sha_init(sha.get(), 256);
  av_sha_update(sha.get(), reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
  av_sha_final(sha.get(), digest);
  char text[AV_BASE64_SIZE(sizeof digest)];
  av_base64_encode(text, sizeof text, digest, sizeof digest);
  return std::string("'sha256-") + text + "'";
}

std::string LeafletPagePolicy(const std::string& tile_address, const std::string& inline_script) {
  const std::string tiles = TileServerSource(tile_address);
  return "default-src 'none'; script-src 'self' " + InlineScriptSource(inline_script) +
         "; style-src 'self' 'unsafe-inline'; img-src 'self'" + (tiles.empty() ? "" : " " + tiles) +
         "; connect-src 'none'; frame-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'";
}

std::string ServicePagePolicy(const std::string& script_origin) {
  // A service in a local folder is reached from a page shown under that folder.
  std::string service = script_origin.rfind("file:", 0) == 0 ? "'self'" : TileServerSource(script_origin + "/");
  // The map service's script loads its parts, pictures and fonts from the service's sister hosts.
  if (service == "https://maps.googleapis.com")
    service += " https://*.googleapis.com https://*.gstatic.com https://*.google.com https://*.googleusercontent.com";
  if (service.empty()) service = "'none'";
  // The page's own inline script and handlers, and the service's generated code, need inline scripts and eval.
  return "default-src 'none'; script-src " + service + " 'unsafe-inline' 'unsafe-eval'; style-src " + service +
         " 'unsafe-inline'; img-src " + service + " data:; font-src " + service + "; connect-src " + service +
         "; worker-src blob:; frame-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'";
}

std::string PolicyElement(const std::string& policy) {
  return "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\"/>";
}

}  // namespace tarvix
