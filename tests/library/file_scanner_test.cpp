/*
 * Checks a scanner that holds the sorted recording names of one folder. Names come in either from
 * disk through Scan or from a ready list through Assign, and each fill replaces the one before.
 * Lookups by position and by neighbouring name are then checked, with an empty string as the
 * answer when nothing matches.
 */
#include "library/file_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

TEST(FileScanner, KeepsRecordingFilesOfTheFolderInByteOrder) {
  test::TempDir dir;
  for (const char* name : {"b.ts", "a.mp4", "c.txt", "x/inner.ts", ".hidden.ts", "B.ts", "\xed\x95\x9c.ts", "d.TS"})
    dir.Write(name, "");
  // The directory has a matching extension but must stay out, while the symlink to a file on the
  // next line must be listed, so the extension alone cannot decide.
  std::filesystem::create_directory(dir.path() / "folder.ts");
  std::filesystem::create_symlink(dir.path() / "b.ts", dir.path() / "link.ts");

  wxFileScanner scanner;
  scanner.Scan(dir.path().string());
  // Upper case sorts before lower case, as 'B' is 0x42 and 'a' is 0x61. The name starting with
  // byte 0xed comes last only if bytes compare as unsigned.
  const std::vector<std::string> expected = {"B.ts", "a.mp4", "b.ts", "d.TS", "link.ts", "\xed\x95\x9c.ts"};
  ASSERT_EQ(scanner.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(scanner.Item(i), expected[i]);
  EXPECT_EQ(scanner.Item(expected.size()), "");

  scanner.Scan((dir.path() / "missing").string());
  EXPECT_EQ(scanner.Count(), 0u);
  scanner.Scan((dir.path() / "b.ts").string());  // a file, not a folder
  EXPECT_EQ(scanner.Count(), 0u);
}

TEST(FileScanner, LeavesOutNamesThatOnlyLookLikeRecordings) {
  wxFileScanner scanner;
  scanner.Assign({"Event_a.ts", "Event_a.ts.part", "._Event_a.ts", "Event_b.tsx", "Event_c.MP4", "Event_d.ts.trashinfo"});
  ASSERT_EQ(scanner.Count(), 2u);
  EXPECT_EQ(scanner.Item(0), "Event_a.ts");
  EXPECT_EQ(scanner.Item(1), "Event_c.MP4");
}

TEST(FileScanner, FirstNextPrevWalkTheNames) {
  wxFileScanner scanner;
  scanner.Assign({"Event_c.ts", "Event_a.ts", "Event_b.ts"});
  struct Case {
    const char* name;
    const char* next;
    const char* prev;
  };
  const Case cases[] = {
      {"Event_a.ts", "Event_b.ts", "Event_c.ts"},  // Prev of the first is the last
      {"Event_b.ts", "Event_c.ts", "Event_a.ts"},
      {"Event_c.ts", "", "Event_b.ts"},  // Next of the last is nothing
      {"Event_x.ts", "", ""},
      {"event_a.ts", "", ""},  // case matters
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanner.Next(c.name), c.next) << c.name;
    EXPECT_EQ(scanner.Prev(c.name), c.prev) << c.name;
  }
  EXPECT_EQ(scanner.First(), "Event_a.ts");

  scanner.Assign({});
  EXPECT_EQ(scanner.First(), "");
  EXPECT_EQ(scanner.Prev("Event_a.ts"), "");
}

TEST(FileScanner, CutsLongNamesTo512AndComparesThatMuch) {
  // The name has 6 + 600 + 3 = 609 characters, so the cut to 512 drops ".ts". The extension
  // therefore has to be judged on the full name, before the cut.
  const std::string long_name = "Event_" + std::string(600, 'x') + ".ts";
  wxFileScanner scanner;
  scanner.Assign({long_name, "Event_a.ts"});
  ASSERT_EQ(scanner.Count(), 2u);
  EXPECT_EQ(scanner.Item(1), long_name.substr(0, 512));
  EXPECT_EQ(scanner.Next("Event_a.ts"), long_name.substr(0, 512));
  EXPECT_EQ(scanner.Prev(long_name), "Event_a.ts");  // the full name matches its cut record
}

}  // namespace
}  // namespace tarvix
