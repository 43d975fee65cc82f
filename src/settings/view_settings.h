#pragma once
// How the user likes the recordings shown, kept among the user's settings from one run to the next.
#include <string>

#include "settings/user_settings.h"

namespace tarvix {

// Setting name in the user's settings file.
inline constexpr const char* kRearMirroredSetting = "view.rear_mirrored";

// Whether the rear camera is shown mirrored left to right; not mirrored when the file says nothing or cannot be read.
bool ReadRearMirrored(const std::string& settings_path = UserSettings::DefaultPath());

// Remembers the choice, keeping the file's other settings; false when the file could not be read or written.
bool RememberRearMirrored(bool mirrored, const std::string& settings_path = UserSettings::DefaultPath());

}  // namespace tarvix
