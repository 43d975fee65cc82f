#pragma once
// Window tests never ask the public tile servers for map tiles: unless a test chose a tile address itself, the test
// user's settings point the keyless map at a port of this machine where nothing listens.
#include <filesystem>

#include "map/map_settings.h"
#include "settings/user_settings.h"

namespace tarvix::test {

inline void KeepMapTilesLocal(const std::filesystem::path& config_home) {
  UserSettings settings((config_home / "tarvix" / "settings").string());
  settings.Load();
  if (settings.Get(kMapTilesSetting)) return;
  settings.Set(kMapTilesSetting, "http://127.0.0.1:9/{z}/{x}/{y}.png");
  settings.Save();
}

}  // namespace tarvix::test
