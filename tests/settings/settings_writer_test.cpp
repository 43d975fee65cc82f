// Writing "setup.new": the exact bytes the camera reads, where the file goes, and what a failed write leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, the same as an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The settings block as it must stand on the card, CR LF after every line.
std::string ExpectedSettingsBlock(int vr, int vg, int shock, int park, int volt, const std::string& zone) {
  // Written out in full instead of calling SetupFileText, so a slip in that function shows up as a
  // difference.
  return "#MARLOX setting Information\r\n"
         "#Voice Record 0 : Off, 1 : Low, 2 : Mid, 3 : High\r\n"
         "#Voice Guide 0 : Off, 1 : Low, 2 : Mid, 3 : High\r\n"
         "#Shock Sensitivity 2 : High, 1 : Middle, 0 : Low\r\n"
         "#Parking Watch 0 : All Recording, 1 : Motion Detect\r\n"
         "#Voltage Cut 0 : 11.8v, 1 : 12.0v, 2 : 12.2v, 3 : 23.7v, 4 : 24.0v, 5 : 24.2v\r\n"
         "\r\n"
         "[Setting]\r\n"
         "VoiceRecord = " + std::to_string(vr) + "\r\n"
         "VoiceGuide = " + std::to_string(vg) + "\r\n"
         "ShockSensitivity = " + std::to_string(shock) + "\r\n"
         "ParkingWatch = " + std::to_string(park) + "\r\n"
         "VoltageCut = " + std::to_string(volt) + "\r\n"
         "\r\n"
         "[GMT]\r\n" + zone + "\r\n";
}

// Leaves the clock option at its default, which is off; use WithClock to get a clock block.
CameraSettings Record(int vr, int vg, int shock, int park, int volt, const std::string& zone) {
  CameraSettings r;
  r.VoiceRecord = vr;
  r.VoiceGuide = vg;
  r.ShockSensitivity = shock;
  r.ParkingWatch = park;
  r.VoltageCut = volt;
  r.zone_code = zone;
  return r;
}

// Works on its own copy, so the record passed in keeps its clock option.
CameraSettings WithClock(CameraSettings r, ClockTexts clock) {
  r.clock_option = true;
  r.clock = std::move(clock);
  return r;
}

class SettingsWriter : public ::testing::Test {
 protected:
  // Describes a detected card with no chosen folder, the plainest place to write to.
  LocationState CardAt(const fs::path& root) const {
    LocationState location;
    location.card_root = root.string();
    location.card_detected = true;
    return location;
  }
  fs::path WrittenFile() const { return card.path() / "setting" / "setup.new"; }

  // Each test gets its own fixture object and with it a new card folder, which starts without a
  // setting folder.
  test::TempDir card;
};

TEST_F(SettingsWriter, SettingsBlockAloneIsWrittenWithCrLfAndNothingAfterTheZoneCode) {
  const struct {
    CameraSettings record;
    std::string expected;
  } cases[] = {
      {Record(0, 3, 2, 0, 5, "-,12,0"), ExpectedSettingsBlock(0, 3, 2, 0, 5, "-,12,0")},
      {Record(2, 2, 1, 1, 1, "+,9,0"), ExpectedSettingsBlock(2, 2, 1, 1, 1, "+,9,0")},
  };
  // Copies each case, because the array is const and WriteSettings needs a record it can change.
  for (auto c : cases) {
    // The first pass has to create the setting folder; the second replaces the file left by the
    // first.
    ASSERT_EQ(WriteSettings(c.record, CardAt(card.path())), SettingsWriteResult::Written);
    EXPECT_EQ(ReadBytes(WrittenFile()), c.expected);
  }
  // The initial record is the second case.
  CameraSettings initial;
  // SetupFileText gives LF line ends, so the text is converted before it is compared with the form
  // on disk.
  EXPECT_EQ(WithCrLfLineEnds(SetupFileText(initial)), ExpectedSettingsBlock(2, 2, 1, 1, 1, "+,9,0"));
}

TEST_F(SettingsWriter, ClockBlockFollowsAndTheClockOptionGoesOff) {
  CameraSettings record = WithClock(Record(0, 3, 2, 0, 5, "-,12,0"), {"2013", "05", "31", "23", "59", "07"});
  ASSERT_EQ(WriteSettings(record, CardAt(card.path())), SettingsWriteResult::Written);
  EXPECT_EQ(ReadBytes(WrittenFile()), ExpectedSettingsBlock(0, 3, 2, 0, 5, "-,12,0") +
                                          "\r\n[Time]\r\nYear = 2013\r\nMonth = 05\r\nDay = 31\r\n"
                                          "Hour = 23\r\nMinute = 59\r\nSec = 07\r\n");
  // The option holds for one successful save, so an old time is not sent to the camera again.
  EXPECT_FALSE(record.clock_option);

  // The next save carries no clock block.
  ASSERT_EQ(WriteSettings(record, CardAt(card.path())), SettingsWriteResult::Written);
  EXPECT_EQ(ReadBytes(WrittenFile()), ExpectedSettingsBlock(0, 3, 2, 0, 5, "-,12,0"));
}

TEST_F(SettingsWriter, ClockBlockCarriesTheTextsAsTyped) {
  const struct {
    ClockTexts clock;
    size_t text_bytes;  // before CR LF
  } cases[] = {
      {{"2013", "05", "31", "23", "59", "07"}, 71},
      {{"2013", "5", "31", "23", "59", "07"}, 70},
      {{"20135", "05", "31", "23", "59", "07"}, 72},
  };
  // Already counted with CR LF, so only the clock block's own line ends are added below.
  const size_t block_a = ExpectedSettingsBlock(2, 2, 1, 1, 1, "+,9,0").size();
  for (const auto& c : cases) {
    CameraSettings record = WithClock(CameraSettings{}, c.clock);
    EXPECT_EQ(SetupFileText(record).size() - SetupFileText(CameraSettings{}).size(), c.text_bytes);
    ASSERT_EQ(WriteSettings(record, CardAt(card.path())), SettingsWriteResult::Written);
    const std::string bytes = ReadBytes(WrittenFile());
    ASSERT_EQ(bytes.size(), block_a + c.text_bytes + 8);  // eight line ends, each one byte longer on disk
    EXPECT_NE(bytes.find("Year = " + c.clock.year + "\r\nMonth = " + c.clock.month + "\r\n"), std::string::npos);
  }
}

TEST_F(SettingsWriter, ReplacingALongerFileLeavesNothingOfItBehind) {
  // Far longer than the settings block, so overwriting without cutting the file would leave x's at
  // its end.
  card.Write("setting/setup.new", std::string(5000, 'x'));
  CameraSettings record;
  ASSERT_EQ(WriteSettings(record, CardAt(card.path())), SettingsWriteResult::Written);
  EXPECT_EQ(ReadBytes(WrittenFile()), ExpectedSettingsBlock(2, 2, 1, 1, 1, "+,9,0"));
  // The exact list also shows that no temporary file was left beside the new one.
  EXPECT_EQ(NamesIn(card.path() / "setting"), std::vector<std::string>{"setup.new"});
}

TEST_F(SettingsWriter, ChosenFolderWinsOverADetectedCard) {
  test::TempDir chosen;
  LocationState location = CardAt(card.path());
  location.chosen_folder = chosen.path().string();
  location.folder_chosen = true;
  CameraSettings record;
  ASSERT_EQ(WriteSettings(record, location), SettingsWriteResult::Written);
  EXPECT_TRUE(fs::exists(chosen.path() / "setting" / "setup.new"));
  // Not even the setting folder may appear on the card that was passed over.
  EXPECT_FALSE(fs::exists(card.path() / "setting"));
}

TEST_F(SettingsWriter, BaseFolderChoice) {
  // Makes a source that returns a fixed root. The inner lambda holds its own copy, because the
  // parameter is gone once the outer one returns.
  const auto source = [](std::string root) { return [root] { return root; }; };
  struct Case {
    const char* name;
    // The initializers below run in this order: card root, card detected, chosen folder, folder
    // chosen.
    LocationState location;
    CardRootSource first_card_root;
    std::string base;
  };
  // The order of choice is the chosen folder, then a card root that is already known, even if no
  // card was detected. The source is used only when a card was detected but its root is empty,
  // which is why "nothing at all" ignores "/media/other". An empty base means there is no place to
  // write.
  const Case cases[] = {
      {"chosen folder over card", {"/media/card", true, "/home/u/pick", true}, {}, "/home/u/pick"},
      {"chosen folder without card", {"", false, "/home/u/pick", true}, {}, "/home/u/pick"},
      {"detected card", {"/media/card", true, "", false}, source("/media/other"), "/media/card"},
      // A card the list shows without any card reader having been seen (a recording opened from its folder).
      {"the list's card", {"/media/card", false, "", false}, source("/media/other"), "/media/card"},
      {"nothing at all", {"", false, "", false}, source("/media/other"), ""},
      {"card found after start-up", {"", true, "", false}, source("/media/late"), "/media/late"},
      {"card found after start-up, gone again", {"", true, "", false}, source(""), ""},
      {"card found after start-up, no enumeration", {"", true, "", false}, {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseSettingsBase(c.location, c.first_card_root), c.base) << c.name;
}

TEST_F(SettingsWriter, NoPlaceToWriteIsReportedAndChangesNothing) {
  CameraSettings record = WithClock(CameraSettings{}, {"2013", "05", "31", "23", "59", "07"});
  const LocationState nothing;
  LocationState empty_root;  // a card was seen after start-up but none can be found now
  empty_root.card_detected = true;
  // Two ways to have no base: no card was detected, so the source does not count, or one was
  // detected and the source returns an empty root.
  for (const auto& location : {nothing, empty_root}) {
    const SettingsWriteResult result = WriteSettings(record, location, [] { return std::string(); });
    EXPECT_EQ(result, SettingsWriteResult::NoBase);
    EXPECT_TRUE(NeedsCheckPathMessage(result));
    // The option has to stay on, so that a later save to a good place still carries the clock.
    EXPECT_TRUE(record.clock_option);
  }
  // In English; the Korean catalog gives the camera maker's own text (checked with the catalogs).
  EXPECT_STREQ(kCheckPathMessage, "Please check the path.");
  EXPECT_STREQ(kCheckPathCaption, "setting");
}

TEST_F(SettingsWriter, CardRootFoundAfterStartUpIsUsedForTheWrite) {
  LocationState location;
  location.card_detected = true;
  const std::string root = card.path().string();
  CameraSettings record;
  // The source captures root by reference, which works because root outlives the call.
  ASSERT_EQ(WriteSettings(record, location, [&] { return root; }), SettingsWriteResult::Written);
  EXPECT_TRUE(fs::exists(WrittenFile()));
}

TEST_F(SettingsWriter, BaseThatIsAFileCannotBeWritten) {
  // No setting folder can be created below a plain file, so the write fails although a base was
  // chosen.
  const fs::path not_a_folder = card.Write("plain-file", "data");
  CameraSettings record = WithClock(CameraSettings{}, {"2013", "05", "31", "23", "59", "07"});
  const SettingsWriteResult result = WriteSettings(record, CardAt(not_a_folder));
  EXPECT_EQ(result, SettingsWriteResult::CannotWrite);
  EXPECT_TRUE(NeedsCheckPathMessage(result));
  EXPECT_TRUE(record.clock_option);
  EXPECT_EQ(ReadBytes(not_a_folder), "data");
}

TEST_F(SettingsWriter, FailedWriteKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  const std::string previous = ExpectedSettingsBlock(3, 3, 2, 1, 5, "+,5,45");
  card.Write("setting/setup.new", previous);
  CameraSettings record = WithClock(CameraSettings{}, {"2013", "05", "31", "23", "59", "07"});

  // The file system refuses to let any file grow past 64 bytes: the write stops part way.
  std::signal(SIGXFSZ, SIG_IGN);
  // Without ignoring SIGXFSZ, passing the limit would end the test process; ignored, the write
  // call returns an error instead.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // special rights. 64 bytes end inside the second header line.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const SettingsWriteResult result = WriteSettings(record, CardAt(card.path()));
  // The limit covers every file this process writes, so it is lifted before the checks, whose
  // output may go to a file too.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(result, SettingsWriteResult::CannotWrite);
  EXPECT_TRUE(record.clock_option);
  // The old content is still complete, so the new text cannot have been written directly into
  // setup.new.
  EXPECT_EQ(ReadBytes(WrittenFile()), previous);
  EXPECT_EQ(NamesIn(card.path() / "setting"), std::vector<std::string>{"setup.new"});
}

TEST_F(SettingsWriter, FileThatCannotBeReplacedIsReportedAndLeftAlone) {
  // A folder in the file's place: the new file cannot be renamed over it.
  card.Write("setting/setup.new/inside", "kept");
  CameraSettings record;
  EXPECT_EQ(WriteSettings(record, CardAt(card.path())), SettingsWriteResult::CannotWrite);
  EXPECT_EQ(ReadBytes(WrittenFile() / "inside"), "kept");
  // The temporary file has to be removed also when writing it succeeded and only the rename
  // failed.
  EXPECT_EQ(NamesIn(card.path() / "setting"), std::vector<std::string>{"setup.new"});
}

// A hostile card whose "setting" is a link elsewhere gets nothing written through it.
TEST_F(SettingsWriter, SettingFolderThatIsALinkIsNotWrittenThrough) {
  test::TempDir elsewhere;
  // The card has no setting folder yet, so the name is free for the link. Its target is a real,
  // writable folder, so following the link would succeed and leave a file there.
  fs::create_directory_symlink(elsewhere.path(), card.path() / "setting");
  CameraSettings record;
  EXPECT_EQ(WriteSettings(record, CardAt(card.path())), SettingsWriteResult::CannotWrite);
  EXPECT_TRUE(NamesIn(elsewhere.path()).empty());
}

TEST(SettingsPaths, JoinedWithOneSeparator) {
  EXPECT_EQ(JoinPath("/media/card", "setting"), "/media/card/setting");
  EXPECT_EQ(JoinPath("/media/card/", "setting"), "/media/card/setting");
  // The root's own slash serves as the separator; adding another would give "//setting".
  EXPECT_EQ(JoinPath("/", "setting"), "/setting");
}

}  // namespace
}  // namespace tarvix
