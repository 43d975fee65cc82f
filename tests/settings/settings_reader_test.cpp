// Reading "setup.old": the five option codes the camera reports, and what bad files leave in the record.
#include <gtest/gtest.h>

#include <array>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

using namespace std::string_literals;
using Codes = std::array<int32_t, 5>;

// Puts the codes in the order of their lines in the file, so one comparison covers all five.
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
  r.zone_code = "-,4,30";
  r.clock_option = true;
  return r;
}
// Must stay equal to the codes Before() sets; it is the expected result wherever nothing is read.
constexpr Codes kBefore = {3, 3, 2, 0, 4};

// The [GMT] and [Time] blocks are there to be ignored: their values differ from the zone and clock
// state of Before().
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

// taken is the number of fields that received a code, including those whose code was replaced by 1
// or 0.
struct ReadCase {
  const char* name;
  std::string content;
  Codes expected;
  int taken;
};

// Fields are filled by line position after the section, and the code is the character just before
// the line end. That is why "E = 2" without a line end yields the space, hence 0, and why an empty
// line uses up its field without changing it. Codes above the highest valid ones, 3, 3, 2, 1 and
// 5, become 1.
TEST(SettingsReader, FileContents) {
  const std::string values = "[Setting]\nA = 1\nB = 0\nC = 1\nD = 1\nE = 2\n";
  // In the long-line rows, 998 characters fill two pieces of 499, so the section starts the third;
  // with 997 its bracket ends the second piece and it is missed. The 600 y's split into 499,
  // giving 0 for the first field, and 101 followed by "3", giving 3 for the second.
  const ReadCase cases[] = {
      {"camera file with LF", kCameraFile, {1, 0, 1, 1, 2}, 5},
      {"camera file with CR LF", CrLf(kCameraFile), {1, 0, 1, 1, 2}, 5},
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
    test::TempDir dir;
    // A fresh record for each row, so codes from one file cannot pass for those of the next.
    CameraSettings record = Before();
    EXPECT_EQ(ReadSettingsFile(record, dir.Write("setup.old", c.content).string()), c.taken);
    EXPECT_EQ(CodesOf(record), c.expected);
    // Zone code and clock never come from the card.
    EXPECT_EQ(record.zone_code, "-,4,30");
    EXPECT_TRUE(record.clock_option);
  }
}

TEST(SettingsReader, VeryLongFileWithoutSectionLeavesTheRecord) {
  test::TempDir dir;
  std::string content;
  // Each line is longer than one 499-character piece, so the reader goes through thousands of
  // pieces without a match.
  for (int i = 0; i < 2000; ++i) content += std::string(700, static_cast<char>('a' + i % 26)) + "\r\n";
  CameraSettings record = Before();
  EXPECT_EQ(ReadSettingsFile(record, dir.Write("setup.old", content).string()), 0);
  EXPECT_EQ(CodesOf(record), kBefore);
}

TEST(SettingsReader, ReadsTheCardsSettingFolder) {
  test::TempDir card;
  card.Write("setting/setup.old", CrLf(kCameraFile));
  CameraSettings record = Before();
  // Takes the card's root and finds setting/setup.old below it, unlike ReadSettingsFile, which
  // takes the file's own path.
  EXPECT_EQ(ReadSettings(record, card.path().string()), 5);
  EXPECT_EQ(CodesOf(record), (Codes{1, 0, 1, 1, 2}));
}

TEST(SettingsReader, NothingToReadLeavesTheRecord) {
  test::TempDir card;
  card.Write("folder/setting/setup.old/inside", "x");  // a folder where the file should be
  // In turn: no root, a card without a "setting" folder, a folder named setup.old in place of the
  // file, and a root that does not exist.
  for (const std::string& root : {std::string(), card.path().string(), (card.path() / "folder").string(),
                                  (card.path() / "missing").string()}) {
    CameraSettings record = Before();
    EXPECT_EQ(ReadSettings(record, root), 0) << root;
    EXPECT_EQ(CodesOf(record), kBefore) << root;
  }
}

}  // namespace
}  // namespace tarvix
