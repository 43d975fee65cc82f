// Reading "setup.old": the five option codes the camera reports, and what bad files leave in the record.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Codes = std::array<int32_t, 5>;

Codes CodesOf(const CameraSettings& r) {
  return {r.VoiceRecord, r.VoiceGuide, r.ShockSensitivity, r.ParkingWatch, r.VoltageCut};
}

// A record whose codes differ from what the files below carry, so an untouched field shows.
CameraSettings Before() {
  CameraSettings r;
  r.VoiceRecord = 3;
  r.VoiceGuide = 3;
  r.ShockSensitivity = 2;
  r.ParkingWatch = 0;
  r.VoltageCut = 4;
  // A valid zone code that no text below carries. The expectations repeat it as a literal, so
  // change them together.
  r.zone_code = "-,4,30";
  // Starts on, because a record with the option already off could not show a reader that clears
  // it.
  r.clock_option = true;
  return r;
}
// Has to equal the codes set in Before(), in CodesOf order; tests compare with it to show that no
// field was changed.
constexpr Codes kBefore = {3, 3, 2, 0, 4};

// Line ends are LF here, and CrLf() derives the other form. The digits in the # lines stand before
// "[Setting]" and therefore take no field.
const std::string kCameraFile =
    "#MARLOX setting Information\n"
    "#Voice Record 0 : Off, 1 : Low, 2 : Mid, 3 : High\n"
    "\n"
    "[Setting]\n"
    "VoiceRecord = 1\n"
    "VoiceGuide = 0\n"
    "ShockSensitivity = 1\n"
    "ParkingWatch = 1\n"
    "VoltageCut = 2\n"
    "\n"
    "[GMT]\n"
    "+,5,45\n"
    "\n"
    "[Time]\n"
    "Year = 2013\n";

std::string CrLf(const std::string& text) { return WithCrLfLineEnds(text); }

struct ReadCase {
  const char* name;
  // Texts with zero bytes need the s suffix on their literals, since a plain literal would end at
  // the first one.
  std::string content;
  Codes expected;
  // Counts assigned fields, including those where the code was replaced: five codes out of range
  // still give 5, while a line too short to hold a code adds nothing.
  int taken;
  std::string zone = "-,4,30";  // the record's own when the text has no zone code
};

TEST(SettingsReader, FileContents) {
  const std::string values = "[Setting]\nA = 1\nB = 0\nC = 1\nD = 1\nE = 2\n";
  // A code is the character before the last one of its line: 2 in "E = 2\n", but the space in "E =
  // 2" at the end of the text, which gives 0. In "[Setting]\n\n1\n2\n\n3" the empty lines and the
  // final 3 are too short, yet each uses up its field, so only VoiceGuide (1) and ShockSensitivity
  // (2) are taken. The 600 y's split into 499, giving VoiceRecord 0, and 101 followed by 3, giving
  // VoiceGuide 3. After 998 x's, two full pieces, "[Setting]" starts the third; after 997 it does
  // not.
  const ReadCase cases[] = {
      {"camera file with LF", kCameraFile, {1, 0, 1, 1, 2}, 5, "+,5,45"},
      {"camera file with CR LF", CrLf(kCameraFile), {1, 0, 1, 1, 2}, 5, "+,5,45"},
      {"key text does not matter", values, {1, 0, 1, 1, 2}, 5},
      {"codes beyond the valid ones become 1", "[Setting]\nA = 9\nB = 4\nC = 3\nD = 2\nE = 6\n", {1, 1, 1, 1, 1}, 5},
      {"highest valid codes stay", "[Setting]\nA = 3\nB = 3\nC = 2\nD = 1\nE = 5\n", {3, 3, 2, 1, 5}, 5},
      {"non-digit gives 0", "[Setting]\nA = x\nB = -\nC = 1\nD = 1\nE = 2\n", {0, 0, 1, 1, 2}, 5},
      {"last line without line end takes the space", "[Setting]\nA = 1\nB = 0\nC = 1\nD = 1\nE = 2", {1, 0, 1, 1, 0}, 5},
      {"missing lines leave later fields", "[Setting]\nA = 1\nB = 0\n", {1, 0, 2, 0, 4}, 2},
      {"section at the very end", "x\n[Setting]\n", kBefore, 0},
      {"short value lines leave their field", "[Setting]\n\n1\n2\n\n3", {3, 1, 2, 0, 4}, 2},
      {"lower-case section", "[setting]\nA = 1\nB = 0\nC = 1\nD = 1\nE = 2\n", kBefore, 0},
      {"upper-case section", "[SETTING]\nA = 1\nB = 0\nC = 1\nD = 1\nE = 2\n", kBefore, 0},
      {"text after the section", "[Setting] \nA = 1\n", kBefore, 0},
      {"text before the section", " [Setting]\nA = 1\n", kBefore, 0},
      {"section without line end", "[Setting]", kBefore, 0},
      {"section ended by a lone CR", "[Setting]\rA = 1\rB = 0\r", kBefore, 0},
      {"empty file", "", kBefore, 0},
      {"garbage", "\x7f" "ELF\x02\x01\x01 garbage [Settings]\n[Setting\n", kBefore, 0},
      {"binary bytes before and inside",
       "\x00\xff\x1a\r\r\n\x00[Setting]\n"s + "[Setting]\r\n" + "Voice\x00 = 0\r\n"s + "\xff\xfe\x01 1\r\n",
       {0, 1, 2, 0, 4}, 2},
      // Lines longer than 499 characters are read in pieces that each count as a line.
      {"section in the third piece of a long line", std::string(998, 'x') + values, {1, 0, 1, 1, 2}, 5},
      {"section not at a piece start", std::string(997, 'x') + values, kBefore, 0},
      {"long value line spends two fields", "[Setting]\n" + std::string(600, 'y') + "3\nC = 1\nD = 0\nE = 5\n",
       {0, 3, 1, 0, 5}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, so codes taken by one case cannot pass for those of the next.
    CameraSettings record = Before();
    EXPECT_EQ(ReadSettingsText(record, c.content).codes_taken, c.taken);
    EXPECT_EQ(CodesOf(record), c.expected);
    EXPECT_EQ(record.zone_code, c.zone);
    EXPECT_TRUE(record.clock_option);  // the clock never comes from the card
  }
}

// The zone code is the line after "[GMT]", kept as the camera wrote it, and only when it is a zone code.
TEST(SettingsReader, ZoneCodeOfTheGmtSection) {
  struct ZoneCase {
    const char* name;
    std::string content;
    std::optional<std::string> zone;
  };
  // Hours go up to 14 and minutes up to 59, each with one or two digits. The text comes back
  // unchanged: "+,09,00" keeps its zeros and "-,0,0" its sign. Only the line directly after the
  // section counts, so an empty line there hides a good code below it.
  const ZoneCase cases[] = {
      {"west, CR LF", "[Setting]\r\nA = 1\r\n\r\n[GMT]\r\n-,5,0\r\n", "-,5,0"},
      {"half hours east, no line end", "[GMT]\n+,5,45", "+,5,45"},
      {"zero offset", "[GMT]\n-,0,0\n", "-,0,0"},
      {"largest offsets", "[GMT]\n+,14,0\n", "+,14,0"},
      {"two-digit fields kept as written", "[GMT]\n+,09,00\n", "+,09,00"},
      {"without a section", "+,9,0\n", std::nullopt},
      {"section at the end", "[GMT]\n", std::nullopt},
      {"empty line", "[GMT]\n\n+,9,0\n", std::nullopt},
      {"hours out of range", "[GMT]\n+,15,0\n", std::nullopt},
      {"minutes out of range", "[GMT]\n-,3,60\n", std::nullopt},
      {"no sign", "[GMT]\n9,0\n", std::nullopt},
      {"text after the code", "[GMT]\n+,9,0 KST\n", std::nullopt},
      {"three-digit hours", "[GMT]\n+,009,0\n", std::nullopt},
      {"lower-case section", "[gmt]\n+,9,0\n", std::nullopt},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZoneCodeOfSettingsText(c.content), c.zone);
  }
}

TEST(ZoneCodes, OffsetsInMinutes) {
  EXPECT_EQ(UtcOffsetOfZoneCode("+,9,0"), 540);
  // The sign covers hours and minutes together: -(3 * 60 + 30) = -210.
  EXPECT_EQ(UtcOffsetOfZoneCode("-,3,30"), -210);
  EXPECT_EQ(UtcOffsetOfZoneCode("+,5,45"), 345);
  // Both signs of zero are accepted, so two codes share the offset 0.
  EXPECT_EQ(UtcOffsetOfZoneCode("-,0,0"), 0);
  EXPECT_EQ(UtcOffsetOfZoneCode("+,0,0"), 0);
  // A bad code has to give an empty result rather than 0, which is a real offset.
  for (const char* bad : {"", "+,9", "+,9,", "*,9,0", "+;9;0", "+,9,0\n", "+,-9,0", "+,15,0", "-,1,60"})
    EXPECT_EQ(UtcOffsetOfZoneCode(bad), std::nullopt) << bad;
  // Every entry of the window's list gives back its own offset.
  for (int minutes : {-720, -210, 0, 345, 780}) EXPECT_EQ(UtcOffsetOfZoneCode(FormatZoneCode(minutes)), minutes);
}

TEST(SettingsReader, VeryLongTextWithoutSectionLeavesTheRecord) {
  std::string content;
  // Each line has 700 letters, more than one 499-character piece, and no bracket, so no piece can
  // look like a section.
  for (int i = 0; i < 2000; ++i) content += std::string(700, static_cast<char>('a' + i % 26)) + "\r\n";
  CameraSettings record = Before();
  EXPECT_EQ(ReadSettingsText(record, content).codes_taken, 0);
  EXPECT_EQ(CodesOf(record), kBefore);
}

TEST(SettingsReader, ReadsTheCardsSettingFolder) {
  test::TempDir card;
  card.Write("setting/setup.old", CrLf(kCameraFile));
  CameraSettings record = Before();
  const SettingsReadResult read = ReadSettings(record, card.path().string());
  EXPECT_EQ(read.status, SettingsReadStatus::Read);
  EXPECT_EQ(read.codes_taken, 5);
  EXPECT_TRUE(read.zone_taken);
  EXPECT_EQ(CodesOf(record), (Codes{1, 0, 1, 1, 2}));
  EXPECT_EQ(record.zone_code, "+,5,45");
  // Reads the zone code straight from the card, without a record.
  EXPECT_EQ(ReadCardZoneCode(card.path().string()), "+,5,45");
}

TEST(SettingsReader, NothingToReadLeavesTheRecord) {
  test::TempDir card;
  // Gives "folder" a setting folder that lacks setup.old, while the card root itself has no
  // setting folder at all.
  card.Write("folder/setting/other", "x");
  struct Case {
    std::string root;
    SettingsReadStatus status;
  };
  const Case cases[] = {
      {"", SettingsReadStatus::NoCard},
      {card.path().string(), SettingsReadStatus::NoFile},
      {(card.path() / "folder").string(), SettingsReadStatus::NoFile},
      {(card.path() / "missing").string(), SettingsReadStatus::NoFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    CameraSettings record = Before();
    const SettingsReadResult read = ReadSettings(record, c.root);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.codes_taken, 0);
    EXPECT_EQ(CodesOf(record), kBefore);
    EXPECT_EQ(record.zone_code, "-,4,30");
    EXPECT_EQ(ReadCardZoneCode(c.root), std::nullopt);
  }
}

// A hostile card: what lies at setting/setup.old is refused at once as not readable, and the record keeps its
// values. A pipe used to block the reader for good, a link to /dev/zero to spin it for good.
TEST(SettingsReader, RefusesWhatIsNotASmallRegularFileOnTheCard) {
  test::TempDir outside;
  // A complete, valid file, so a reader that followed a link to it would take five codes and fail
  // the case.
  const fs::path outside_file = outside.Write("setting/setup.old", kCameraFile);
  struct Case {
    const char* name;
    // Receives the setting folder, already created and empty, and puts the object under test into
    // it.
    std::function<void(const fs::path& setting)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& s) { ASSERT_EQ(mkfifo((s / "setup.old").c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& s) { fs::create_symlink("/dev/zero", s / "setup.old"); }},
      {"a link to a file off the card", [&](const fs::path& s) { fs::create_symlink(outside_file, s / "setup.old"); }},
      {"a link to a file on the card",
       [](const fs::path& s) {
         // The temporary stream closes at the end of this statement, so the content is on disk
         // before the link is made.
         std::ofstream(s / "real.old") << kCameraFile;
         fs::create_symlink("real.old", s / "setup.old");
       }},
      {"the setting folder a link off the card",
       [&](const fs::path& s) {
         // The empty folder has to go first, because a link cannot be created over an existing
         // name.
         fs::remove(s);
         fs::create_directory_symlink(outside_file.parent_path(), s);
       }},
      {"a folder", [](const fs::path& s) { fs::create_directory(s / "setup.old"); }},
      {"a sparse file of 1 GiB",
       [](const fs::path& s) {
         std::ofstream(s / "setup.old") << kCameraFile;
         // Extends the file to 1,073,741,824 bytes. It still begins with valid settings, so
         // reading just the start would take codes and fail the case.
         fs::resize_file(s / "setup.old", std::uintmax_t{1} << 30);
       }},
      {"one byte over the bound",
       [](const fs::path& s) {
         std::ofstream(s / "setup.old") << kCameraFile << std::string(kMaxReadSettingsBytes, ' ');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new card for each case, since most cases create the same name, setup.old.
    test::TempDir card;
    fs::create_directory(card.path() / "setting");
    c.make(card.path() / "setting");
    CameraSettings record = Before();
    const SettingsReadResult read = ReadSettings(record, card.path().string());
    EXPECT_EQ(read.status, SettingsReadStatus::NotReadable);
    EXPECT_EQ(CodesOf(record), kBefore);
    EXPECT_EQ(record.zone_code, "-,4,30");
    EXPECT_EQ(ReadCardZoneCode(card.path().string()), std::nullopt);
  }
  // A file just at the bound is still read.
  test::TempDir card;
  // Pads with line ends to exactly kMaxReadSettingsBytes. They follow the "[Time]" block, so the
  // codes stay the same. The bound must not be smaller than kCameraFile, or the unsigned
  // subtraction would wrap.
  const std::string at_bound = kCameraFile + std::string(kMaxReadSettingsBytes - kCameraFile.size(), '\n');
  card.Write("setting/setup.old", at_bound);
  CameraSettings record = Before();
  EXPECT_EQ(ReadSettings(record, card.path().string()).codes_taken, 5);
}

}  // namespace
}  // namespace tarvix
