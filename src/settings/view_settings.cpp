#include "settings/view_settings.h"

namespace tarvix {

bool ReadRearMirrored(const std::string& settings_path) {
  UserSettings settings(settings_path);
  return settings.Load() && settings.GetBool(kRearMirroredSetting, false);
}

bool RememberRearMirrored(bool mirrored, const std::string& settings_path) {
  UserSettings settings(settings_path);
  // A file that exists but cannot be read is not replaced: it may hold the user's map key.
  if (!settings.Load()) return false;
  settings.SetBool(kRearMirroredSetting, mirrored);
  return settings.Save();
}

}  // namespace tarvix
