// The user's choice of map: how it is read with the build's defaults, kept in the user's settings file, and checked
// when the map settings window saves it. Keys with quotes or script tags are refused, never written into a page.
#include "map/map_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "map/script_builder.h"
#include "settings/user_settings.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

const MapService kKeyless{"https://maps.example.test", ""};
const MapService kKeyed{"https://maps.example.test", "BuildKey_0123"};
const std::string kOwnTiles = "https://tiles.example.com/osm/{z}/{x}/{y}.png";

UserSettings SettingsOf(const std::map<std::string, std::string>& values) {
  UserSettings settings("/nonexistent/settings");
  for (const auto& [key, value] : values) settings.Set(key, value);
  return settings;
}

TEST(MapSettings, ReadWithTheBuildsDefaults) {
  const struct {
    const char* name;
    std::map<std::string, std::string> values;
    MapService built_in;
    MapProvider provider;
    std::string key;
    std::string tiles;
  } cases[] = {
      {"fresh install, keyless build", {}, kKeyless, MapProvider::kOpenStreetMap, "", kOpenStreetMapTiles},
      {"fresh install, build with a key", {}, kKeyed, MapProvider::kKeyedService, "BuildKey_0123",
       kOpenStreetMapTiles},
      {"user chose OpenStreetMap", {{"map.provider", "openstreetmap"}}, kKeyed, MapProvider::kOpenStreetMap,
       "BuildKey_0123", kOpenStreetMapTiles},
      {"user's key", {{"map.provider", "service"}, {"map.key", "UserKey-9"}}, kKeyless, MapProvider::kKeyedService,
       "UserKey-9", kOpenStreetMapTiles},
      {"the service without any key", {{"map.provider", "service"}}, kKeyless, MapProvider::kOpenStreetMap, "",
       kOpenStreetMapTiles},
      {"own tile server", {{"map.tiles", kOwnTiles}}, kKeyless, MapProvider::kOpenStreetMap, "", kOwnTiles},
      {"unknown provider", {{"map.provider", "other"}}, kKeyed, MapProvider::kKeyedService, "BuildKey_0123",
       kOpenStreetMapTiles},
      // Edited by hand into something no page may carry: as if missing.
      {"key with a script tag", {{"map.provider", "service"}, {"map.key", "k\"></script><script>alert(1)</script>"}},
       kKeyless, MapProvider::kOpenStreetMap, "", kOpenStreetMapTiles},
      {"key with a quote, the build's key stands in", {{"map.key", "a'b"}}, kKeyed, MapProvider::kKeyedService,
       "BuildKey_0123", kOpenStreetMapTiles},
      {"tiles that are no address", {{"map.tiles", "javascript:alert(1)//{z}{x}{y}"}}, kKeyless,
       MapProvider::kOpenStreetMap, "", kOpenStreetMapTiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MapSettings map = ReadMapSettings(SettingsOf(c.values), c.built_in);
    EXPECT_EQ(map.provider, c.provider);
    EXPECT_TRUE(map.key == c.key);  // compared without printing a key
    EXPECT_EQ(map.tile_address, c.tiles);
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MapSettings, KeptInTheUsersSettingsFileOnlyTheUserCanRead) {
  test::TempDir dir;
  const std::string path = (dir.path() / "tarvix/settings").string();
  UserSettings settings(path);
  settings.Set("rear.mirrored", "1");
  WriteMapSettings({MapProvider::kKeyedService, "UserKey_abc-123", kOwnTiles}, kKeyless, settings);
  ASSERT_TRUE(settings.Save());
  EXPECT_EQ(ModeOf(path), 0600u);

  UserSettings again(path);
  ASSERT_TRUE(again.Load());
  const MapSettings map = ReadMapSettings(again, kKeyless);
  EXPECT_EQ(map.provider, MapProvider::kKeyedService);
  EXPECT_TRUE(map.key == "UserKey_abc-123");
  EXPECT_EQ(map.tile_address, kOwnTiles);
  EXPECT_EQ(again.Get("rear.mirrored"), "1");

  // The build's own key and the default tile address are not copied into the file.
  WriteMapSettings({MapProvider::kOpenStreetMap, "BuildKey_0123", kOpenStreetMapTiles}, kKeyed, again);
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(UserSettings::Parse(FileText(path)),
            (std::map<std::string, std::string>{{"map.provider", "openstreetmap"}, {"rear.mirrored", "1"}}));
}

TEST(MapSettings, KeysAndTileAddresses) {
  EXPECT_TRUE(IsValidMapKey("AIzaSyA-0123456789_abcdefghijklmnopqrst"));
  EXPECT_TRUE(IsValidMapKey(std::string(200, 'k')));
  for (const std::string& key : std::vector<std::string>{"", "a b", "a\"b", "a'b", "</script>", "k&sensor=true", "k\\", "k\n", "schl\xc3\xbcssel",
                                std::string(201, 'k')})
    EXPECT_FALSE(IsValidMapKey(key)) << "refused key number " << key.size();

  for (const std::string& address : {std::string(kOpenStreetMapTiles), kOwnTiles,
                                     std::string("http://127.0.0.1:8080/{z}/{x}/{y}.png"),
                                     std::string("https://{s}.tile.example.org/{z}/{x}/{y}.png?key=abc&style=1")})
    EXPECT_TRUE(IsValidTileAddress(address)) << address;
  for (const char* address :
       {"", "tile.openstreetmap.org/{z}/{x}/{y}.png", "ftp://host/{z}/{x}/{y}.png", "https:///{z}/{x}/{y}.png",
        "https://host/{z}/{x}.png", "https://host/{z}/{x}/{y}.png\"", "https://host/{z}/{x}/{y}.png'</script>",
        "https://host/{z}/{x}/{y} .png", "https://host/{z}/{x}/{y}.png\\", "javascript:alert(1)//{z}{x}{y}"})
    EXPECT_FALSE(IsValidTileAddress(address)) << address;
}

TEST(MapSettings, TheFormIsCheckedBeforeAnythingIsKept) {
  const MapSettings stored{MapProvider::kOpenStreetMap, "StoredKey", kOpenStreetMapTiles};
  const MapSettings keyless{MapProvider::kOpenStreetMap, "", kOpenStreetMapTiles};
  const struct {
    const char* name;
    MapForm form;
    MapSettings current;
    MapFormProblem problem;
    MapSettings result;
  } cases[] = {
      {"switch to the service with the stored key", {MapProvider::kKeyedService, "", ""}, stored, MapFormProblem::kNone,
       {MapProvider::kKeyedService, "StoredKey", kOpenStreetMapTiles}},
      {"a typed key replaces the stored one", {MapProvider::kKeyedService, "  NewKey_1 ", ""}, stored,
       MapFormProblem::kNone, {MapProvider::kKeyedService, "NewKey_1", kOpenStreetMapTiles}},
      {"the service needs a key", {MapProvider::kKeyedService, "", ""}, keyless, MapFormProblem::kKeyMissing, {}},
      {"a key with quotes", {MapProvider::kKeyedService, "ab\"c", ""}, keyless, MapFormProblem::kKeyInvalid, {}},
      {"a key closing the script", {MapProvider::kKeyedService, "k</script>", ""}, stored,
       MapFormProblem::kKeyInvalid, {}},
      {"own tiles", {MapProvider::kOpenStreetMap, "", " " + kOwnTiles + " "}, keyless, MapFormProblem::kNone,
       {MapProvider::kOpenStreetMap, "", kOwnTiles}},
      {"tiles that are no address", {MapProvider::kOpenStreetMap, "", "tiles"}, keyless,
       MapFormProblem::kTilesInvalid, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapSettings result{MapProvider::kKeyedService, "untouched", "untouched"};
    EXPECT_EQ(CheckMapForm(c.form, c.current, &result), c.problem);
    if (c.problem != MapFormProblem::kNone) {
      EXPECT_EQ(result.tile_address, "untouched");
      continue;
    }
    EXPECT_EQ(result.provider, c.result.provider);
    EXPECT_TRUE(result.key == c.result.key);
    EXPECT_EQ(result.tile_address, c.result.tile_address);
  }
}

}  // namespace
}  // namespace tarvix
