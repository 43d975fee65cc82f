/*
 * Turns zone codes into entries of a fixed list of display texts and back, with the UTC offset in
 * minutes as the common ground. There is no separate table of offsets: UtcOffsetOfEntryText reads
 * the offset out of the display text itself, so the opening characters of a text are data as well
 * as wording. From a code, TimeZoneEntryOfCode looks for an entry of equal offset, and
 * TimeZoneTextOfCode words the offset for a code that has none. ZoneCodeOfEntry goes the other
 * way, from an index to a code.
 */
#include "settings/time_zones.h"

#include <cstdio>

#include "settings/camera_settings.h"

namespace tarvix {

namespace {

// The position of a text is its entry index, so inserting or reordering texts changes what an
// index held elsewhere means. Offsets do not fall from index 0 to 74, but from index 75 on they
// follow no order, so a search cannot stop early. Too few texts would still compile and leave null
// pointers at the end, which cannot become a string_view.
constexpr std::array<const char*, kTimeZoneCount> kTexts = {
    "(GMT-12:00) International Date Line West",
    "(GMT-11:00) Midway Island, Samoa",
    "(GMT-10:00) Hawaii",
    "(GMT-09:00) Alaska",
    "(GMT-08:00) Pacific Time (US and Canada); Tijuana",
    "(GMT-07:00) Mountain Time (US and Canada)",
    "(GMT-07:00) Chihuahua, La Paz, Mazatlan",
    "(GMT-07:00) Arizona",
    "(GMT-06:00) Central Time (US and Canada)",
    "(GMT-06:00) Saskatchewan",
    "(GMT-06:00) Guadalajara, Mexico City, Monterrey",
    "(GMT-06:00) Central America",
    "(GMT-05:00) Eastern Time (US and Canada)",
    "(GMT-05:00) Indiana (East)",
    "(GMT-05:00) Bogota, Lima, Quito",
    "(GMT-04:00) Atlantic Time (Canada)",
    "(GMT-04:00) Georgetown, La Paz, San Juan",
    "(GMT-04:00) Santiago",
    "(GMT-03:30) Newfoundland",
    "(GMT-03:00) Brasilia",
    "(GMT-03:00) Georgetown",
    "(GMT-03:00) Greenland",
    "(GMT-02:00) Mid-Atlantic",
    "(GMT-01:00) Azores",
    "(GMT-01:00) Cape Verde Islands",
    "(GMT) Greenwich Mean Time: Dublin, Edinburgh, Lisbon, London",
    "(GMT) Monrovia, Reykjavik",
    "(GMT+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague",
    "(GMT+01:00) Sarajevo, Skopje, Warsaw, Zagreb",
    "(GMT+01:00) Brussels, Copenhagen, Madrid, Paris",
    "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna",
    "(GMT+01:00) West Central Africa",
    "(GMT+02:00) Minsk",
    "(GMT+02:00) Cairo",
    "(GMT+02:00) Helsinki, Kiev, Riga, Sofia, Tallinn, Vilnius",
    "(GMT+02:00) Athens, Bucharest, Istanbul",
    "(GMT+02:00) Jerusalem",
    "(GMT+02:00) Harare, Pretoria",
    "(GMT+03:00) Moscow, St. Petersburg, Volgograd",
    "(GMT+03:00) Kuwait, Riyadh",
    "(GMT+03:00) Nairobi",
    "(GMT+03:00) Baghdad",
    "(GMT+03:30) Tehran",
    "(GMT+04:00) Abu Dhabi, Muscat",
    "(GMT+04:00) Baku, Tbilisi, Yerevan",
    "(GMT+04:30) Kabul",
    "(GMT+05:00) Ekaterinburg",
    "(GMT+05:00) Tashkent",
    "(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi",
    "(GMT+05:45) Kathmandu",
    "(GMT+06:00) Astana, Dhaka",
    "(GMT+06:00) Sri Jayawardenepura",
    "(GMT+06:00) Almaty, Novosibirsk",
    "(GMT+06:30) Yangon (Rangoon)",
    "(GMT+07:00) Bangkok, Hanoi, Jakarta",
    "(GMT+07:00) Krasnoyarsk",
    "(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi",
    "(GMT+08:00) Kuala Lumpur, Singapore",
    "(GMT+08:00) Taipei",
    "(GMT+08:00) Perth",
    "(GMT+08:00) Irkutsk, Ulaanbaatar",
    "(GMT+09:00) Seoul",
    "(GMT+09:00) Osaka, Sapporo, Tokyo",
    "(GMT+09:00) Yakutsk",
    "(GMT+09:30) Darwin",
    "(GMT+09:30) Adelaide",
    "(GMT+10:00) Canberra, Melbourne, Sydney",
    "(GMT+10:00) Brisbane",
    "(GMT+10:00) Hobart",
    "(GMT+10:00) Vladivostok",
    "(GMT+10:00) Guam, Port Moresby",
    "(GMT+11:00) Magadan, Solomon Islands, New Caledonia",
    "(GMT+12:00) Fiji, Kamchatka, Marshall Is.",
    "(GMT+12:00) Auckland, Wellington",
    "(GMT+13:00) Nuku'alofa",
    "(GMT-03:00) Buenos Aires",
    "(GMT+02:00) Beirut",
    "(GMT+02:00) Amman",
    "(GMT-06:00) Guadalajara, Mexico City, Monterrey - New",
    "(GMT-07:00) Chihuahua, La Paz, Mazatlan - New",
    "(GMT-08:00) Tijuana, Baja California",
    "(GMT+02:00) Windhoek",
    "(GMT+03:00) Tbilisi",
    "(GMT-04:00) Manaus",
    "(GMT+04:00) Yerevan",
    "(GMT-04:30) Caracas",
    "(GMT-03:00) Buenos Aires",
    "(GMT) Casablanca",
    "(GMT+05:00) Islamabad, Karachi",
    "(GMT+04:00) Port Louis",
    "(GMT) Coordinated Universal Time",
    "(GMT-04:00) Asuncion",
    "(GMT+12:00) Petropavlovsk-Kamchatsky",};

// Reads exactly two decimal digits at `pos`.
std::optional<int> TwoDigits(std::string_view text, size_t pos) {
  // Checked before the two reads below, so a position too near the end gives nothing instead of
  // reading past the text.
  if (pos + 2 > text.size()) return std::nullopt;
  const char tens = text[pos], ones = text[pos + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
  return (tens - '0') * 10 + (ones - '0');
}

}  // namespace

const std::array<const char*, kTimeZoneCount>& TimeZoneTexts() { return kTexts; }

std::optional<int> UtcOffsetOfEntryText(std::string_view text) {
  constexpr std::string_view kPrefix = "(GMT";
  // substr shortens its count to what is there, so a text of fewer than four characters simply
  // fails the comparison.
  if (text.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  if (!text.empty() && text[0] == ')') return 0;
  // "+hh:mm)" or "-hh:mm)"
  if (text.size() < 7 || (text[0] != '+' && text[0] != '-') || text[3] != ':' || text[6] != ')') return std::nullopt;
  const auto hours = TwoDigits(text, 1), minutes = TwoDigits(text, 4);
  // Minutes of 60 or more are refused, while hours are limited just by having two digits.
  if (!hours || !minutes || *minutes >= 60) return std::nullopt;
  // For "(GMT-03:30) Newfoundland" this is 3 * 60 + 30 = 210, and the sign then covers the whole
  // sum, giving -210. A sign on the hours alone would give -150.
  const int magnitude = *hours * 60 + *minutes;
  return text[0] == '-' ? -magnitude : magnitude;
}

std::optional<int> TimeZoneEntryOfCode(std::string_view code, std::optional<int> shown) {
  const std::optional<int> offset = UtcOffsetOfZoneCode(code);
  if (!offset) return std::nullopt;
  // The range check comes first because the caller's `shown` may be any number, such as -1.
  // `offset` is known to hold a value here, so an entry whose text gave no offset could not match
  // it.
  const auto has_offset = [&](int index) {
    return index >= 0 && index < kTimeZoneCount && UtcOffsetOfEntryText(kTexts[index]) == offset;
  };
  // Several entries share an offset: at 540 minutes the loop below stops at Seoul (index 61), but
  // a `shown` of 62, the Osaka entry, is kept.
  if (shown && has_offset(*shown)) return shown;
  for (int index = 0; index < kTimeZoneCount; ++index)
    if (has_offset(index)) return index;
  return std::nullopt;
}

std::string TimeZoneTextOfCode(std::string_view code) {
  const std::optional<int> offset = UtcOffsetOfZoneCode(code);
  // A code that gives no offset is shown as it stands, so the box still tells the user what was
  // set.
  if (!offset) return std::string(code);
  if (*offset == 0) return "(GMT)";
  // The sign is taken off first because / and % keep it: -210 would split into -3 and -30, and the
  // minutes would print with a second minus.
  const int magnitude = *offset < 0 ? -*offset : *offset;
  char text[24];
  std::snprintf(text, sizeof text, "(GMT%c%02d:%02d)", *offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::string ZoneCodeOfEntry(int index) {
  if (index < 0 || index >= kTimeZoneCount) return {};
  const auto offset = UtcOffsetOfEntryText(kTexts[index]);
  // The code is built from the offset alone, so entries of equal offset give the same code and the
  // city names are lost on the way.
  return offset ? FormatZoneCode(*offset) : std::string();
}

}  // namespace tarvix
