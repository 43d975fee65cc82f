// The time-zone list of the settings window and the zone code the camera receives for each entry.
#include <gtest/gtest.h>

#include "settings/camera_settings.h"
#include "settings/time_zones.h"

namespace tarvix {
namespace {

// One expected list entry. Its place in the table is the entry number the lookups are called with,
// so adding, removing or moving a row shifts the number of the rows behind it. Texts need not be
// unique: "(GMT-03:00) Buenos Aires" stands at both 75 and 86, and both rows have to stay.
struct ZoneRow {
  const char* text;
  // Sign, hours and minutes joined by commas, without padding: "(GMT-03:30)" goes with "-,3,30"
  // and "(GMT+05:45)" with "+,5,45". Entries whose text says plain "(GMT)" take the minus sign and
  // give "-,0,0".
  const char* code;
};

// Every entry in list order with the code the camera must receive for it.
constexpr ZoneRow kExpected[] = {
    {"(GMT-12:00) International Date Line West", "-,12,0"},
    {"(GMT-11:00) Midway Island, Samoa", "-,11,0"},
    {"(GMT-10:00) Hawaii", "-,10,0"},
    {"(GMT-09:00) Alaska", "-,9,0"},
    {"(GMT-08:00) Pacific Time (US and Canada); Tijuana", "-,8,0"},
    {"(GMT-07:00) Mountain Time (US and Canada)", "-,7,0"},
    {"(GMT-07:00) Chihuahua, La Paz, Mazatlan", "-,7,0"},
    {"(GMT-07:00) Arizona", "-,7,0"},
    {"(GMT-06:00) Central Time (US and Canada)", "-,6,0"},
    {"(GMT-06:00) Saskatchewan", "-,6,0"},
    {"(GMT-06:00) Guadalajara, Mexico City, Monterrey", "-,6,0"},
    {"(GMT-06:00) Central America", "-,6,0"},
    {"(GMT-05:00) Eastern Time (US and Canada)", "-,5,0"},
    {"(GMT-05:00) Indiana (East)", "-,5,0"},
    {"(GMT-05:00) Bogota, Lima, Quito", "-,5,0"},
    {"(GMT-04:00) Atlantic Time (Canada)", "-,4,0"},
    {"(GMT-04:00) Georgetown, La Paz, San Juan", "-,4,0"},
    {"(GMT-04:00) Santiago", "-,4,0"},
    {"(GMT-03:30) Newfoundland", "-,3,30"},
    {"(GMT-03:00) Brasilia", "-,3,0"},
    {"(GMT-03:00) Georgetown", "-,3,0"},
    {"(GMT-03:00) Greenland", "-,3,0"},
    {"(GMT-02:00) Mid-Atlantic", "-,2,0"},
    {"(GMT-01:00) Azores", "-,1,0"},
    {"(GMT-01:00) Cape Verde Islands", "-,1,0"},
    {"(GMT) Greenwich Mean Time: Dublin, Edinburgh, Lisbon, London", "-,0,0"},
    {"(GMT) Monrovia, Reykjavik", "-,0,0"},
    {"(GMT+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague", "+,1,0"},
    {"(GMT+01:00) Sarajevo, Skopje, Warsaw, Zagreb", "+,1,0"},
    {"(GMT+01:00) Brussels, Copenhagen, Madrid, Paris", "+,1,0"},
    {"(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "+,1,0"},
    {"(GMT+01:00) West Central Africa", "+,1,0"},
    {"(GMT+02:00) Minsk", "+,2,0"},
    {"(GMT+02:00) Cairo", "+,2,0"},
    {"(GMT+02:00) Helsinki, Kiev, Riga, Sofia, Tallinn, Vilnius", "+,2,0"},
    {"(GMT+02:00) Athens, Bucharest, Istanbul", "+,2,0"},
    {"(GMT+02:00) Jerusalem", "+,2,0"},
    {"(GMT+02:00) Harare, Pretoria", "+,2,0"},
    {"(GMT+03:00) Moscow, St. Petersburg, Volgograd", "+,3,0"},
    {"(GMT+03:00) Kuwait, Riyadh", "+,3,0"},
    {"(GMT+03:00) Nairobi", "+,3,0"},
    {"(GMT+03:00) Baghdad", "+,3,0"},
    {"(GMT+03:30) Tehran", "+,3,30"},
    {"(GMT+04:00) Abu Dhabi, Muscat", "+,4,0"},
    {"(GMT+04:00) Baku, Tbilisi, Yerevan", "+,4,0"},
    {"(GMT+04:30) Kabul", "+,4,30"},
    {"(GMT+05:00) Ekaterinburg", "+,5,0"},
    {"(GMT+05:00) Tashkent", "+,5,0"},
    {"(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi", "+,5,30"},
    {"(GMT+05:45) Kathmandu", "+,5,45"},
    {"(GMT+06:00) Astana, Dhaka", "+,6,0"},
    {"(GMT+06:00) Sri Jayawardenepura", "+,6,0"},
    {"(GMT+06:00) Almaty, Novosibirsk", "+,6,0"},
    {"(GMT+06:30) Yangon (Rangoon)", "+,6,30"},
    {"(GMT+07:00) Bangkok, Hanoi, Jakarta", "+,7,0"},
    {"(GMT+07:00) Krasnoyarsk", "+,7,0"},
    {"(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "+,8,0"},
    {"(GMT+08:00) Kuala Lumpur, Singapore", "+,8,0"},
    {"(GMT+08:00) Taipei", "+,8,0"},
    {"(GMT+08:00) Perth", "+,8,0"},
    {"(GMT+08:00) Irkutsk, Ulaanbaatar", "+,8,0"},
    {"(GMT+09:00) Seoul", "+,9,0"},
    {"(GMT+09:00) Osaka, Sapporo, Tokyo", "+,9,0"},
    {"(GMT+09:00) Yakutsk", "+,9,0"},
    {"(GMT+09:30) Darwin", "+,9,30"},
    {"(GMT+09:30) Adelaide", "+,9,30"},
    {"(GMT+10:00) Canberra, Melbourne, Sydney", "+,10,0"},
    {"(GMT+10:00) Brisbane", "+,10,0"},
    {"(GMT+10:00) Hobart", "+,10,0"},
    {"(GMT+10:00) Vladivostok", "+,10,0"},
    {"(GMT+10:00) Guam, Port Moresby", "+,10,0"},
    {"(GMT+11:00) Magadan, Solomon Islands, New Caledonia", "+,11,0"},
    {"(GMT+12:00) Fiji, Kamchatka, Marshall Is.", "+,12,0"},
    {"(GMT+12:00) Auckland, Wellington", "+,12,0"},
    {"(GMT+13:00) Nuku'alofa", "+,13,0"},
    {"(GMT-03:00) Buenos Aires", "-,3,0"},
    {"(GMT+02:00) Beirut", "+,2,0"},
    {"(GMT+02:00) Amman", "+,2,0"},
    {"(GMT-06:00) Guadalajara, Mexico City, Monterrey - New", "-,6,0"},
    {"(GMT-07:00) Chihuahua, La Paz, Mazatlan - New", "-,7,0"},
    {"(GMT-08:00) Tijuana, Baja California", "-,8,0"},
    {"(GMT+02:00) Windhoek", "+,2,0"},
    {"(GMT+03:00) Tbilisi", "+,3,0"},
    {"(GMT-04:00) Manaus", "-,4,0"},
    {"(GMT+04:00) Yerevan", "+,4,0"},
    {"(GMT-04:30) Caracas", "-,4,30"},
    {"(GMT-03:00) Buenos Aires", "-,3,0"},
    {"(GMT) Casablanca", "-,0,0"},
    {"(GMT+05:00) Islamabad, Karachi", "+,5,0"},
    {"(GMT+04:00) Port Louis", "+,4,0"},
    {"(GMT) Coordinated Universal Time", "-,0,0"},
    {"(GMT-04:00) Asuncion", "-,4,0"},
    {"(GMT+12:00) Petropavlovsk-Kamchatsky", "+,12,0"},
};

TEST(TimeZones, EveryEntryHasItsTextAndZoneCodeInOrder) {
  // This has to be a fatal check: the loop below runs to kTimeZoneCount and indexes kExpected with
  // the same number, so with a longer list it would read past the end of the table.
  ASSERT_EQ(std::size(kExpected), static_cast<size_t>(kTimeZoneCount));
  for (int i = 0; i < kTimeZoneCount; ++i) {
    // Names the entry in a failure message; many rows share a code, so the code alone would not
    // tell which one failed.
    SCOPED_TRACE("entry " + std::to_string(i));
    // Compares the characters, not the pointers, since both sides are C strings stored in
    // different places.
    EXPECT_STREQ(TimeZoneTexts()[i], kExpected[i].text);
    EXPECT_EQ(ZoneCodeOfEntry(i), kExpected[i].code);
  }
}

// Ties the initial text, the default code and the camera settings' own default to one entry. Entry
// 61 counts from zero and is the first of the three +09:00 rows. If an entry is inserted before
// it, the 61 here has to move along with the table.
TEST(TimeZones, InitialTextIsTheSeoulEntryAndGivesTheDefaultCode) {
  EXPECT_STREQ(TimeZoneTexts()[61], kInitialTimeZoneText);
  EXPECT_EQ(ZoneCodeOfEntry(61), kDefaultZoneCode);
  // Spelled out as a literal, so that changing kDefaultZoneCode alone cannot pass unnoticed.
  EXPECT_EQ(CameraSettings{}.zone_code, "+,9,0");
}

// Valid entries run from 0 to kTimeZoneCount - 1. The two calls take the nearest number on either
// side of that range, and both must give an empty code instead of reading outside the list.
TEST(TimeZones, IndexOutsideTheListGivesNoCode) {
  EXPECT_EQ(ZoneCodeOfEntry(-1), "");
  EXPECT_EQ(ZoneCodeOfEntry(kTimeZoneCount), "");
}

TEST(TimeZones, TextsWithoutAnOffsetPrefixGiveNoOffset) {
  // Each text breaks one part of the prefix: nothing at all, no opening bracket, a one-digit hour,
  // a one-digit minute, a wrong sign, no closing bracket, minutes above 59, another name than GMT,
  // and a text that ends right after GMT. The result must be empty, which is different from an
  // offset of 0.
  for (const char* text : {"", "GMT+09:00", "(GMT+9:00) x", "(GMT+09:0) x", "(GMT*09:00) x", "(GMT+09:00 x",
                           "(GMT+09:75) x", "(UTC) x", "(GMT"})
    EXPECT_FALSE(UtcOffsetOfEntryText(text).has_value()) << text;
  // The prefix is enough without a place name behind it. The sign covers the minutes as well as
  // the hours: -(3 * 60 + 30) is -210, whereas adding the minutes to -180 would give -150.
  EXPECT_EQ(UtcOffsetOfEntryText("(GMT-03:30)"), -210);
}

TEST(ZoneCode, SignHoursAndMinutesWithoutLeadingZeros) {
  // Offsets are signed minutes from GMT. Two cases need care: 0 takes a minus sign, and -30 has a
  // whole-hour part of 0, so its sign has to come from the full offset and not from the hours. For
  // 345 minutes the split is 5 hours and 45 minutes, giving "+,5,45".
  const std::pair<int, const char*> cases[] = {
      {9 * 60, "+,9,0"}, {-(3 * 60 + 30), "-,3,30"}, {5 * 60 + 45, "+,5,45"}, {-12 * 60, "-,12,0"},
      {0, "-,0,0"},      {13 * 60, "+,13,0"},        {-30, "-,0,30"},
  };
  for (const auto& [offset, code] : cases) EXPECT_EQ(FormatZoneCode(offset), code) << offset;
}

}  // namespace
}  // namespace tarvix
