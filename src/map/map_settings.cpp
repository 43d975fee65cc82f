/*
 * Loads, checks and stores the user's choice of map. Reading and form checking share the same two
 * validators, so a key or tile address accepted from the form is accepted again when read back.
 * WriteMapSettings checks nothing itself and relies on being given settings that have passed those
 * checks.
 */
#include "map/map_settings.h"

#include "settings/user_settings.h"

namespace tarvix {

namespace {

constexpr std::size_t kLongestKey = 200;
constexpr std::size_t kLongestTileAddress = 2000;
constexpr const char* kOpenStreetMapName = "openstreetmap";
constexpr const char* kKeyedServiceName = "service";

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsTileAddressCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  // Bytes 0x21 to 0x7E pass, less the listed marks, so control characters and UTF-8 letters beyond
  // ASCII are refused.
  return code > 0x20 && code < 0x7F && c != '"' && c != '\'' && c != '<' && c != '>' && c != '\\' && c != '`';
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone ends here; substr would throw if it were given npos as its start.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool IsValidMapKey(const std::string& key) {
  if (key.empty() || key.size() > kLongestKey) return false;
  for (const char c : key)
    if (!IsKeyCharacter(c)) return false;
  return true;
}

bool IsValidTileAddress(const std::string& address) {
  if (address.size() > kLongestTileAddress) return false;
  if (!StartsWith(address, "https://") && !StartsWith(address, "http://")) return false;
  for (const char c : address)
    if (!IsTileAddressCharacter(c)) return false;
  const std::size_t host = address.find("://") + 3;
  if (host >= address.size() || address[host] == '/') return false;
  for (const char* part : {"{z}", "{x}", "{y}"})
    if (address.find(part) == std::string::npos) return false;
  return true;
}

MapSettings ReadMapSettings(const UserSettings& settings, const MapService& built_in) {
  MapSettings map;
  const std::string built_in_key = IsValidMapKey(built_in.api_key) ? built_in.api_key : std::string();
  const std::optional<std::string> key = settings.Get(kMapKeySetting);
  map.key = key && IsValidMapKey(*key) ? *key : built_in_key;

  const std::string provider = settings.Get(kMapProviderSetting, "");
  // An unknown provider name counts as no choice. The build's key then decides, not the user's: a
  // stored user key with neither a provider name nor a build key still gives OpenStreetMap.
  if (provider == kKeyedServiceName) map.provider = MapProvider::kKeyedService;
  else if (provider == kOpenStreetMapName) map.provider = MapProvider::kOpenStreetMap;
  else map.provider = built_in_key.empty() ? MapProvider::kOpenStreetMap : MapProvider::kKeyedService;
  // The service draws nothing without a key; the keyless map at least shows the drive.
  if (map.key.empty()) map.provider = MapProvider::kOpenStreetMap;

  const std::optional<std::string> tiles = settings.Get(kMapTilesSetting);
  if (tiles && IsValidTileAddress(*tiles)) map.tile_address = *tiles;
  return map;
}

void WriteMapSettings(const MapSettings& map, const MapService& built_in, UserSettings& settings) {
  settings.Set(kMapProviderSetting,
               map.provider == MapProvider::kKeyedService ? kKeyedServiceName : kOpenStreetMapName);
  // Erasing also removes a key stored earlier, so the next read falls back to the key of the
  // running build.
  if (map.key.empty() || map.key == built_in.api_key) settings.Erase(kMapKeySetting);
  else settings.Set(kMapKeySetting, map.key);
  if (map.tile_address == kOpenStreetMapTiles) settings.Erase(kMapTilesSetting);
  else settings.Set(kMapTilesSetting, map.tile_address);
}

MapFormProblem CheckMapForm(const MapForm& form, const MapSettings& current, MapSettings* result) {
  // Starting from the current choice keeps the stored key when none is typed, even if
  // OpenStreetMap is selected. On a problem, result is left untouched.
  MapSettings chosen = current;
  chosen.provider = form.provider;
  const std::string typed_key = Trimmed(form.typed_key);
  if (!typed_key.empty()) {
    // A malformed key is refused for either provider, since it would be stored with the choice.
    if (!IsValidMapKey(typed_key)) return MapFormProblem::kKeyInvalid;
    chosen.key = typed_key;
  }
  if (chosen.provider == MapProvider::kKeyedService && chosen.key.empty()) return MapFormProblem::kKeyMissing;
  const std::string tiles = Trimmed(form.tile_address);
  chosen.tile_address = tiles.empty() ? kOpenStreetMapTiles : tiles;
  if (!IsValidTileAddress(chosen.tile_address)) return MapFormProblem::kTilesInvalid;
  *result = chosen;
  return MapFormProblem::kNone;
}

}  // namespace tarvix
