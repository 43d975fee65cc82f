// Names written into XML, JSON and file lists whatever their bytes, and the camera's offset read from what a user
// types.
#include <gtest/gtest.h>

#include "evidence/clock_zone.h"
#include "platform/safe_text.h"

namespace tarvix {
namespace {

TEST(SafeText, KeepsUtf8AndEscapesEveryByteThatIsNotPartOfAValidCharacter) {
  struct Case {
    const char* what;
    // A \x escape in a literal swallows all hex digits after it, so in a new row the last raw byte
    // must be followed by a non-hex character or a split literal.
    std::string in, utf8, xml, json, file;
  } cases[] = {
      {"plain", "Event_1.ts", "Event_1.ts", "Event_1.ts", "Event_1.ts", "Event_1.ts"},
      {"Korean", "사고.ts", "사고.ts", "사고.ts", "사고.ts", "사고.ts"},
      {"code page 949", "\xbb\xe7\xb0\xed.ts", "\\xBB\\xE7\\xB0\\xED.ts", "\\xBB\\xE7\\xB0\\xED.ts",
       "\\\\xBB\\\\xE7\\\\xB0\\\\xED.ts", "%BB%E7%B0%ED.ts"},
      {"overlong slash", "a\xc0\xaf", "a\\xC0\\xAF", "a\\xC0\\xAF", "a\\\\xC0\\\\xAF", "a%C0%AF"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80", "\\\\xED\\\\xA0\\\\x80", "%ED%A0%80"},
      {"cut short", "\xea\xb0", "\\xEA\\xB0", "\\xEA\\xB0", "\\\\xEA\\\\xB0", "%EA%B0"},
      {"markup and quotes", "<a&\"b'>", "<a&\"b'>", "&lt;a&amp;&quot;b&apos;&gt;", "<a&\\\"b'>", "<a&\"b'>"},
      {"control characters", std::string("a\x01\tb", 4), std::string("a\x01\tb", 4), "a\\x01\tb", "a\\u0001\\u0009b",
       "a%01%09b"},
      {"not a character in XML", "\xef\xbf\xbe", "\xef\xbf\xbe", "\\xEF\\xBF\\xBE", "\xef\xbf\xbe", "\xef\xbf\xbe"},
      {"separators in a file name", "a/b\\c%d", "a/b\\c%d", "a/b\\c%d", "a/b\\\\c%d", "a%2Fb%5Cc%25d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeUtf8(c.in), c.utf8) << c.what;
    EXPECT_EQ(SafeXmlText(c.in), c.xml) << c.what;
    EXPECT_EQ(SafeJsonText(c.in), c.json) << c.what;
    EXPECT_EQ(SafeFileName(c.in), c.file) << c.what;
  }
  // What a terminal is shown: escape sequences and C1 controls are escaped, the rest kept.
  EXPECT_EQ(SafeDisplayText("a\x1b[2Jb\xc2\x9b\xbb사고"), "a\\x1B[2Jb\\xC2\\x9B\\xBB사고");
}

TEST(ClockZone, OffsetsReadAsTypedAndTheCardsFileComesFirst) {
  struct Case {
    const char* text;
    // Empty where the text must be refused.
    std::optional<int> minutes;
  } cases[] = {{"+09:00", 540}, {"+9", 540},      {"-3:30", -210},        {"UTC+5:45", 345}, {"GMT-12", -720},
               {"Z", 0},        {"+14:00", 840},  {"+14:01", std::nullopt}, {"+9:60", std::nullopt},
               {"09:00", std::nullopt}, {"+", std::nullopt}, {"+x", std::nullopt}, {"", std::nullopt}};
  // The sign covers the minutes too: "-3:30" is -(3 * 60 + 30) = -210. 14:00 is still accepted and
  // 14:01 is not, minutes stop below 60, and a bare "09:00" fails for want of a sign.
  for (const Case& c : cases) EXPECT_EQ(ParseOffsetText(c.text), c.minutes) << c.text;
  EXPECT_EQ(OffsetText(-210), "-03:30");
  EXPECT_EQ(OffsetText(0), "+00:00");

  // The card's offset is the first argument and the user's the second; -300 counts only once the
  // card gives none.
  EXPECT_EQ(ChooseClockZone(540, -300).source, ZoneSource::kCardSettings);
  EXPECT_EQ(ChooseClockZone(540, -300).offset_minutes, 540);
  EXPECT_EQ(ChooseClockZone(std::nullopt, -300).source, ZoneSource::kUserSetting);
  EXPECT_FALSE(ChooseClockZone(std::nullopt, std::nullopt).Known());
}

}  // namespace
}  // namespace tarvix
