#pragma once
// The camera's clock is local time without a zone. Its offset from UTC comes from the card's own settings file
// where the card has one, else from a zone the user set for that card (remembered between runs), else it is not
// known; every export says which.
#include <optional>
#include <string>

namespace tarvix {

class UserSettings;

enum class ZoneSource { kCardSettings, kUserSetting, kUnknown };

struct ClockZone {
  std::optional<int> offset_minutes;  // east of UTC positive; nothing when not known
  ZoneSource source = ZoneSource::kUnknown;
  bool Known() const { return offset_minutes.has_value(); }
};

// "+09:00", "-03:30", "+00:00".
std::string OffsetText(int offset_minutes);
// "+09:00", "+9", "-3:30", "UTC+5:45", "Z": minutes east of UTC; nothing for anything else (beyond ±14:00 too).
std::optional<int> ParseOffsetText(const std::string& text);

// A word for files that programs read: "card-settings", "user-setting", "unknown".
const char* ZoneSourceKey(ZoneSource source);
// A sentence part for people: "UTC+09:00, from the card's settings file (setting/setup.old)", "UTC+09:00, set by
// the user for this card", "unknown (the camera's clock is local time; its offset from UTC is not known)".
std::string ZoneDescription(const ClockZone& zone);

// The first known of: the card's settings file, the user's zone for the card, unknown.
ClockZone ChooseClockZone(std::optional<int> card_settings_offset, std::optional<int> user_offset);

// What a card is remembered by: its file system's UUID where the system lists one, else its folder.
std::string CardKeyOf(const std::string& card_root);

// The zone the user set for a card, and setting or forgetting it (nothing forgets it).
std::optional<int> RememberedCardZone(const UserSettings& settings, const std::string& card_key);
void RememberCardZone(UserSettings& settings, const std::string& card_key, std::optional<int> offset_minutes);

// What the zone of a recording is remembered by: its card, or for a recording that lies on no card its folder.
std::string ZoneKeyOfRecording(const std::string& recording_path);

// The zone of the card a recording lies on: its settings file, else `given` (a zone the user gave for this run),
// else the zone remembered in `settings` (may be null), else unknown.
ClockZone ClockZoneOfRecording(const std::string& recording_path, const UserSettings* settings,
                               std::optional<int> given = std::nullopt);

}  // namespace tarvix
