#pragma once
// The time-zone list of the settings window, in the order the camera's users know it, and the zone code each entry gives.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix {

inline constexpr int kTimeZoneCount = 93;

// Text the time-zone box shows before the user picks an entry (the same text as the Seoul entry).
inline constexpr const char* kInitialTimeZoneText = "(GMT+09:00) Seoul";

// Display texts of the list, index 0 to 92.
const std::array<const char*, kTimeZoneCount>& TimeZoneTexts();

// Offset from UTC in minutes (east positive) at the start of an entry text: "(GMT+hh:mm)", "(GMT-hh:mm)" or
// "(GMT)"; nothing when the text does not start that way.
std::optional<int> UtcOffsetOfEntryText(std::string_view text);

// Zone code of list entry `index`, e.g. -,3,30 for Newfoundland; empty for an index outside the list.
std::string ZoneCodeOfEntry(int index);

// The list entry to show for a zone code: `shown` when that entry has the code's offset (so the user's own pick
// among the entries of one offset stays), else the first entry with it; nothing when no entry has it.
std::optional<int> TimeZoneEntryOfCode(std::string_view code, std::optional<int> shown);

// The text the time-zone box shows for a zone code no entry has, e.g. "(GMT+03:07)".
std::string TimeZoneTextOfCode(std::string_view code);

}  // namespace tarvix
