#pragma once
// The user's choice of map, kept among the user's settings: the keyless OpenStreetMap map (drawn by Leaflet, the
// default) or the keyed map service, the service's key, and the address OpenStreetMap tiles are loaded from.
// The key is a secret: never print, log or show it.
#include <string>

#include "map/map_service.h"

namespace tarvix {

class UserSettings;

enum class MapProvider {
  kOpenStreetMap,  // no key needed
  kKeyedService,   // the map service of the build's script address, with the user's (or the build's) key
};

// The public OpenStreetMap tile server; a user or a company may name its own instead.
inline constexpr const char* kOpenStreetMapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

// Setting names in the user's settings file.
inline constexpr const char* kMapProviderSetting = "map.provider";
inline constexpr const char* kMapKeySetting = "map.key";
inline constexpr const char* kMapTilesSetting = "map.tiles";

struct MapSettings {
  MapProvider provider = MapProvider::kOpenStreetMap;
  std::string key;
  std::string tile_address = kOpenStreetMapTiles;
};

// A key is 1 to 200 letters, digits, '-' and '_', the alphabet services issue keys in. Anything else (quotes,
// angle brackets, spaces) is refused rather than escaped, so that no key can change the page it is written into.
bool IsValidMapKey(const std::string& key);

// A tile address is an http or https address naming {z}, {x} and {y}, of printable characters other than quotes,
// angle brackets, backslashes and spaces.
bool IsValidTileAddress(const std::string& address);

// The user's choice, the build's service standing in for what the user has not chosen: without a provider setting
// the keyed service is chosen when the build has a key; a key or tile address that is not valid counts as missing;
// the keyed service without any key falls back to OpenStreetMap, which needs none.
MapSettings ReadMapSettings(const UserSettings& settings, const MapService& built_in);

// Stores the choice; the key only when it is not the build's own, the tile address only when it is not the default.
void WriteMapSettings(const MapSettings& map, const MapService& built_in, UserSettings& settings);

// What the map settings window's form holds: the chosen provider, the key as typed (empty: keep the stored key)
// and the tile address as typed (empty: the default).
struct MapForm {
  MapProvider provider = MapProvider::kOpenStreetMap;
  std::string typed_key;
  std::string tile_address;
};

enum class MapFormProblem {
  kNone,
  kKeyMissing,    // the keyed service without a stored or typed key
  kKeyInvalid,    // a typed key of other characters
  kTilesInvalid,  // a tile address that is not one
};

// Checks a form against the current choice; on kNone, `result` holds the new choice (a typed key replaces the
// stored one, spaces around the texts are dropped).
MapFormProblem CheckMapForm(const MapForm& form, const MapSettings& current, MapSettings* result);

}  // namespace tarvix
