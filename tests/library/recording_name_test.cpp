/*
 * Pins down how a recording's name and path are read and put together. One half takes strings
 * apart into file type, kind, sortable time number and date folder; the other half builds a card
 * path from such pieces. Nearly everything works on the text alone, and only the date text looks
 * at a file on disk. Unreadable input gives a neutral value, such as Other, zero or an empty
 * string.
 */
#include "library/recording_name.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "library/file_date.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

TEST(FileTypeOfName, ReadsTheThreeCharactersAfterTheFirstDot) {
  const std::pair<const char*, FileType> cases[] = {
      {"Rec_15_05_21_13_08_51.ts", FileType::Ts},
      {"a.TS", FileType::Ts},
      {"a.Ts", FileType::Ts},
      {"a.tsx", FileType::Ts},  // only two letters are compared for TS
      {"a.mp4", FileType::Mp4},
      {"a.MP4", FileType::Mp4},
      {"a.mp", FileType::Other},
      {"a.t", FileType::Other},
      {"a.b.ts", FileType::Other},  // B, dot, T
      {"a.", FileType::Other},
      {"noextension", FileType::Other},
      {"", FileType::Other},
      {"/media/u/card.v2/Event/Event_1.ts", FileType::Other},  // a dot in a folder counts first
      {".ts", FileType::Ts},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(FileTypeOfName(name), type) << name;
  // The cast gives the null the type const char*. A null name must be answered with Other, just
  // like an empty one.
  EXPECT_EQ(FileTypeOfName(static_cast<const char*>(nullptr)), FileType::Other);
}

// Narrower than the type: what the lists take as a recording besides its type.
TEST(IsRecordingFileName, WantsExactlyTsOrMp4AfterTheLastDotAndNoMacCompanion) {
  // Both the last dot and the "._" prefix are looked for in the final path component. A folder
  // called "._CARD" therefore does not rule out the files in it, and a folder called "card.ts"
  // does not turn Event_1 into a recording.
  const std::pair<const char*, bool> cases[] = {
      {"Rec_15_05_21_13_08_51.ts", true},
      {"/media/u/card.v2/Event/Event_1.TS", true},  // folders do not count
      {"a.Mp4", true},
      {"a.b.ts", true},  // the type (Other) still keeps it out of the lists
      {"Event_1.ts.trashinfo", false},  // FileTypeOfName says Ts
      {"Event_1.ts.part", false},
      {"a.tsx", false},
      {"a.mp4.bak", false},
      {"._Event_1.ts", false},
      {"/media/u/CARD/Event/._Event_1.ts", false},
      {"/media/u/._CARD/Event/Event_1.ts", true},
      {".ts", true},
      {"Event_1", false},
      {"/media/u/card.ts/Event_1", false},
      {"", false},
  };
  for (const auto& [name, recording] : cases) EXPECT_EQ(IsRecordingFileName(name), recording) << name;
  // ".Trash-1000" counts but ".TrashBin" does not, so a bare prefix test on ".Trash" would accept
  // too much. Case matters as well.
  for (const char* trash : {".Trash", ".Trash-1000", ".Trashes"}) EXPECT_TRUE(IsTrashFolderName(trash)) << trash;
  for (const char* folder : {"Trash", ".trash", ".TrashBin", "Event", ""}) EXPECT_FALSE(IsTrashFolderName(folder)) << folder;
}

TEST(TimeKey, ReadsTheTimeFieldsOfTheLastTwentyCharacters) {
  // The date half is multiplied by 1000000 and the time half added: 150521 and 130851 give
  // 150521130851. A leading zero disappears, so 09_12_31 contributes 91231. In the "2x" row the
  // date half stops at 15052, which gives 15052130851. Damaged names thus still get a number, and
  // a path without digits in its tail gets 0, the lowest key here.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"/media/u/CARD/Rec/20150521_000/Rec_15_05_21_13_08_51.ts", 150521130851},
      {"Event_15-05-21-13-08-51.ts", 150521130851},  // any separator
      {"15_05_21_13_08_51.ts", 150521130851},        // exactly twenty characters
      {"Parking_09_12_31_23_59_59.TS", 91231235959},
      {"/media/u/CARD/setting/setup.old", 0},  // no time in the tail
      {"15_05_2x_13_08_51.ts", 15052130851},   // digits up to the first non-digit of each half
      {"1.ts", 1000000},                       // shorter than twenty: the whole path
      {"", 0},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(TimeKey(path), key) << path;
}

TEST(KindText, LabelsEachKindLetterInEightCharacters) {
  EXPECT_EQ(KindText('N'), "Normal  ");
  EXPECT_EQ(KindText('R'), "Rec     ");
  EXPECT_EQ(KindText('E'), "Event   ");
  EXPECT_EQ(KindText('P'), "Parking ");
  // A letter without a label is returned as it is, without padding to eight characters.
  EXPECT_EQ(KindText('x'), "x");
  EXPECT_EQ(KindText(KindLetter("")), "");
  // The cell text is the letter set to the right in six characters.
  EXPECT_EQ(KindCell(KindLetter("Event_1.ts")), "     E");
}

TEST(KindPrefix, FirstOfRecEventParkingDecidesAndStartsTheName) {
  struct Case {
    const char* path;
    RecordingKind kind;
    const char* name;
  };
  // Priority, not position, decides: in "/c/Event_dir/Rec_1.ts" the text "Event_" comes earlier,
  // yet Rec wins. The name begins where the winning prefix was found, so a path without any prefix
  // has an empty name even though it ends in a file.
  const Case cases[] = {
      {"/c/Rec/20150521_000/Rec_15_05_21_13_08_51.ts", RecordingKind::Rec, "Rec_15_05_21_13_08_51.ts"},
      {"/c/Event/Event_15_05_21_13_08_51.ts", RecordingKind::Event, "Event_15_05_21_13_08_51.ts"},
      {"/c/Parking/Parking_1.ts", RecordingKind::Parking, "Parking_1.ts"},
      {"/c/Event_dir/Rec_1.ts", RecordingKind::Rec, "Rec_1.ts"},  // Rec_ is searched first
      {"/c/Parking/Event_1.ts", RecordingKind::Event, "Event_1.ts"},
      {"/c/setting/setup.old", RecordingKind::None, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
}

TEST(DateFolder, IsTakenAfterTheCardRoot) {
  struct Case {
    const char* path;
    const char* root;
    const char* folder;
  };
  // The roots "2020_CARD" and "CARD20" contain digits like the start of a date folder. Only the
  // part after the root may be considered, or those digits could be taken for the date.
  const Case cases[] = {
      {"/media/u/CARD/Rec/20150521_000/Rec_15_05_21_13_08_51.ts", "/media/u/CARD", "20150521_000"},
      {"/media/u/2020_CARD/Rec/20150521_000/Rec_1.ts", "/media/u/2020_CARD", "20150521_000"},
      {"/media/u/CARD20/Rec/20150521_000/Rec_1.ts", "/media/u/CARD20/Rec", "20150521_000"},
      {"/media/u/CARD/Rec/201505", "/media/u/CARD", "201505"},  // short: what there is
      {"/media/u/CARD/Rec/Rec_1.ts", "/media/u/CARD", ""},
      {"/x/20150521_000/a", "/elsewhere", "20150521_000"},  // not below the root: whole path
  };
  for (const Case& c : cases) EXPECT_EQ(DateFolderOf(c.path, c.root), c.folder) << c.path;
}

TEST(CardPaths, JoinRootKindFolderDateFolderAndName) {
  EXPECT_EQ(CardRecordingPath("/m/CARD", RecordingKind::Rec, "20150521_000", "Rec_1.ts"),
            "/m/CARD/Rec/20150521_000/Rec_1.ts");
  EXPECT_EQ(CardRecordingPath("/m/CARD", RecordingKind::Event, "", "Event_1.ts"), "/m/CARD/Event/Event_1.ts");
  EXPECT_EQ(CardRecordingPath("/m/CARD", RecordingKind::Parking, "", "Parking_1.ts"), "/m/CARD/Parking/Parking_1.ts");
  EXPECT_EQ(CardRecordingPath("/", RecordingKind::Event, "", "Event_1.ts"), "/Event/Event_1.ts");
  // An empty root adds no leading slash, so the result is a relative path.
  EXPECT_EQ(CardRecordingPath("", RecordingKind::Rec, "", "Rec_1.ts"), "Rec/Rec_1.ts");
  // Slashes on both sides of the joint collapse into one, and an empty part adds no slash at all.
  EXPECT_EQ(JoinPathParts("/a/", "/b"), "/a/b");
  EXPECT_EQ(JoinPathParts("", "b"), "b");
  EXPECT_EQ(JoinPathParts("a", ""), "a");
}

TEST(DateText, IsTheLocalLastWriteDate) {
  test::TempDir dir;
  const std::string file = dir.Write("Event/Event_09_03_03_10_00_00.ts", "x").string();
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so these fields mean March 2009. At 23:59 local
  // time the UTC date is already the next day in zones west of Greenwich, where a UTC conversion
  // would show up as a wrong date. With tm_isdst at -1, mktime works out daylight saving itself.
  local.tm_year = 2009 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 3;
  local.tm_hour = 23;
  local.tm_min = 59;
  local.tm_isdst = -1;
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);
  EXPECT_EQ(DateText(file), " 09.03.03");
  EXPECT_EQ(DateText((dir.path() / "gone.ts").string()), "");
}

}  // namespace
}  // namespace tarvix
