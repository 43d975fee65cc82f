/*
 * Checks which recordings the file lists show, in what order, and which one is opened first. The
 * tests build a small card on disk, call a fill function on a folder of it and compare the rows,
 * the first entry and the index, which also holds files that are not rows. The folder list takes
 * its names from a scanner, so the scan has to come before the fill. Later tests turn to awkward
 * cards: vanished files, stray names, mounted file systems and folders that cannot be opened.
 */
#include "library/file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "library/card_tree.h"
#include "library/folder_walk.h"
#include "library/recording_name.h"

namespace tarvix {
namespace {

using test::CardTree;

// Picks one field out of all rows through a member pointer, so a single comparison checks the
// values, their order and the number of rows.
std::vector<std::string> Column(const std::vector<ListRow>& rows, std::string ListRow::*field) {
  std::vector<std::string> values;
  for (const ListRow& row : rows) values.push_back(row.*field);
  return values;
}

TEST(AllList, InterleavesEveryKindByTimeAndOpensTheOldest) {
  CardTree card;
  card.AddAll({
      "Rec/20150521_000/Rec_15_05_21_13_00_00.ts",
      "Rec/20150521_000/Rec_15_05_21_13_01_00.ts",
      "Rec/20150521_000/Rec_15_05_21_13_01_30.mp4",  // recognised, never listed
      "Rec/20150521_000/Rec_15_05_21_13_01_40.jpg",  // a thumbnail
      "Rec/20150522_000/Rec_15_05_22_08_00_00.ts",
      "Event/Event_15_05_21_12_59_00.ts",
      "Event/Event_15_05_21_13_00_30.ts",
      "Parking/Parking_15_05_21_13_05_00.ts",
      "setting/setup.old",
      "Camera/normal/readme.txt",
      ".hidden/Event_15_05_21_13_09_00.mp4",
  });
  // The date column is taken from the file, not from its name, so the file's own date is set to
  // make the expected text predictable.
  CardTree::SetDate(card.root() + "/Event/Event_15_05_21_12_59_00.ts", 2015, 5, 21);

  const ListFill fill = FillAllList(card.root());
  const std::vector<std::string> names = {
      "Event_15_05_21_12_59_00.ts", "Rec_15_05_21_13_00_00.ts", "Event_15_05_21_13_00_30.ts",
      "Rec_15_05_21_13_01_00.ts",   "Parking_15_05_21_13_05_00.ts", "Rec_15_05_22_08_00_00.ts"};
  // The order follows the time in the names across all three folders: Event at 12:59, Rec at
  // 13:00, Event again at 13:00:30, and the next day's recording last.
  EXPECT_EQ(Column(fill.rows, &ListRow::name), names);
  EXPECT_EQ(Column(fill.rows, &ListRow::kind),
            (std::vector<std::string>{"     E", "     R", "     E", "     R", "     P", "     R"}));
  EXPECT_EQ(fill.rows[0].date, " 15.05.21");
  EXPECT_EQ(fill.rows[5].path, card.root() + "/Rec/20150522_000/Rec_15_05_22_08_00_00.ts");
  for (const ListRow& row : fill.rows) EXPECT_TRUE(std::filesystem::exists(row.path)) << row.path;

  EXPECT_EQ(fill.first.name, names[0]);
  EXPECT_EQ(fill.first.path, card.root() + "/Event/Event_15_05_21_12_59_00.ts");
  // Every file is indexed, hidden ones included, oldest time first (files without a time at the front).
  EXPECT_EQ(fill.index.size(), 11u);
  EXPECT_TRUE(std::is_sorted(fill.index.begin(), fill.index.end(),
                             [](const std::string& a, const std::string& b) { return TimeKey(a) < TimeKey(b); }));
}

// A desktop's trash and a Mac's "._" companions on the card: no rows, and the All list opens a real recording.
TEST(AllList, TrashAndCopiesOnTheCardAreNeverRows) {
  CardTree card;
  card.AddAll({
      "Rec/20150521_000/Rec_15_05_21_13_00_00.ts",
      "Rec/20150521_000/._Rec_15_05_21_13_00_00.ts",
      "Rec/20150521_000/Rec_15_05_21_13_01_00.ts.part",
      "Event/Event_15_05_21_13_00_30.ts",
      "Event/._Event_15_05_21_13_00_30.ts",
      "Event/Event_15_05_21_13_00_40.tsx",
      "Event/Event_15_05_21_13_00_50.TS.bak",
      "Parking/Parking_15_05_21_13_05_00.TS",
      ".Trash-1000/files/Event_15_05_21_12_00_00.ts",
      ".Trash-1000/info/Event_15_05_21_12_00_00.ts.trashinfo",
      ".Trash-1000/files/Rec/20150520_000/Rec_15_05_20_08_00_00.ts",
      ".Trashes/501/Parking_15_05_21_11_00_00.ts",
      "Event/.Trash/Event_15_05_21_10_00_00.ts",
  });
  // The ending has to be exactly .ts in either case: .TS is listed, while .tsx, .TS.bak and
  // .ts.part are not. The trash holds older recordings, so one slipping through would also become
  // the first entry.
  const std::vector<std::string> real = {"Rec_15_05_21_13_00_00.ts", "Event_15_05_21_13_00_30.ts",
                                         "Parking_15_05_21_13_05_00.TS"};
  const ListFill all = FillAllList(card.root());
  EXPECT_EQ(Column(all.rows, &ListRow::name), real);
  for (const ListRow& row : all.rows) EXPECT_TRUE(std::filesystem::exists(row.path)) << row.path;
  EXPECT_EQ(all.first.path, card.root() + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts");
  for (const std::string& entry : all.index) EXPECT_EQ(entry.find("Trash"), std::string::npos) << entry;
  // Thirteen files were added and five of them lie in trash folders, which leaves eight.
  EXPECT_EQ(all.index.size(), 8u);  // the companions and odd names stay in the index

  EXPECT_EQ(Column(FillNormalList(card.root() + "/Rec").rows, &ListRow::name),
            std::vector<std::string>{"Rec_15_05_21_13_00_00.ts"});
  wxFileScanner scanner;
  scanner.Scan(card.root() + "/Event");
  // The scanner already leaves out the companion, the odd endings and the trash below the folder,
  // so the folder list has a single name to work with.
  EXPECT_EQ(scanner.Count(), 1u);
  EXPECT_EQ(Column(FillFolderList(card.root() + "/Event", scanner).rows, &ListRow::name),
            std::vector<std::string>{"Event_15_05_21_13_00_30.ts"});
  EXPECT_TRUE(FillSingleFile(card.root() + "/Event", "Event_15_05_21_13_00_50.TS.bak").empty());
}

TEST(AllList, MountPointHoldingTwentyStillFindsTheDateFolder) {
  // The card's own folder name contains "20" twice, so looking for the first "20" in the whole
  // path would take the mount point for the date folder.
  CardTree card("2020 CARD 20");
  card.Add("Rec/20150521_000/Rec_15_05_21_13_00_00.ts");
  const ListFill fill = FillAllList(card.root());
  ASSERT_EQ(fill.rows.size(), 1u);
  EXPECT_EQ(fill.rows[0].path, card.root() + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts");
}

TEST(NormalList, ListsContinuousRecordingsOfAllDateFoldersByTime) {
  CardTree card;
  // The hidden recording carries the earliest time of all, so it would show up as the first row
  // and the first entry if it were let in.
  card.AddAll({"Rec/20150522_000/Rec_15_05_22_08_00_00.ts", "Rec/20150521_000/Rec_15_05_21_13_01_00.ts",
               "Rec/20150521_000/Rec_15_05_21_13_00_00.ts", "Rec/20150521_000/.Rec_15_05_21_12_00_00.ts",
               "Rec/20150521_000/Rec_15_05_21_13_00_30.mp4", "Rec/20150521_000/Rec_15_05_21_13_03_00.txt",
               "Event/Event_15_05_21_12_59_00.ts"});
  const ListFill fill = FillNormalList(card.root() + "/Rec");
  EXPECT_EQ(Column(fill.rows, &ListRow::name),
            (std::vector<std::string>{"Rec_15_05_21_13_00_00.ts", "Rec_15_05_21_13_01_00.ts",
                                      "Rec_15_05_22_08_00_00.ts"}));
  for (const ListRow& row : fill.rows) {
    EXPECT_EQ(row.kind, "     R");
    EXPECT_TRUE(std::filesystem::exists(row.path)) << row.path;
  }
  EXPECT_EQ(fill.first.path, card.root() + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts");
  // Six files lie below Rec and one is hidden. This differs from the All list, whose index keeps
  // hidden files.
  EXPECT_EQ(fill.index.size(), 5u);  // hidden file left out
}

TEST(FolderList, ListsTheScannersTsNamesInNameOrder) {
  CardTree card;
  // Event/old/Event_0.ts would sort before both expected names, so its absence shows that rows
  // come from the folder itself and not from below it.
  card.AddAll({"Event/Event_b.ts", "Event/Event_a.ts", "Event/Event_0.mp4", "Event/notes.txt", "Event/old/Event_0.ts"});
  const std::string folder = card.root() + "/Event";
  wxFileScanner scanner;
  scanner.Scan(folder);
  const ListFill fill = FillFolderList(folder, scanner);
  EXPECT_EQ(Column(fill.rows, &ListRow::name), (std::vector<std::string>{"Event_a.ts", "Event_b.ts"}));
  EXPECT_EQ(fill.rows[0].kind, "     E");
  EXPECT_EQ(fill.first.path, folder + "/Event_a.ts");
  EXPECT_EQ(fill.index.size(), 5u);  // every file below, sub-folders included
}

TEST(FileList, EmptyAndMissingFoldersGiveNoRowsAndNothingToOpen) {
  CardTree card;
  card.Add("Event/readme.txt");
  wxFileScanner scanner;
  // The three cases are a folder without recordings, one that does not exist and an empty path.
  // The empty path must not fall back to some other folder, so the scanner is given a missing one
  // instead.
  for (const std::string& folder : {card.root() + "/Event", card.root() + "/Parking", std::string()}) {
    scanner.Scan(folder.empty() ? card.root() + "/none" : folder);
    for (const ListFill& fill : {FillAllList(folder), FillNormalList(folder), FillFolderList(folder, scanner)}) {
      EXPECT_TRUE(fill.rows.empty()) << folder;
      EXPECT_TRUE(fill.first.empty()) << folder;
    }
  }
}

TEST(SingleFileList, ListsOnlyATsFile) {
  // The path is just folder, slash and name; the file is not required to exist. With no row, at(0)
  // throws and the test fails.
  EXPECT_EQ(FillSingleFile("/m/CARD/Event", "Event_1.ts").at(0).path, "/m/CARD/Event/Event_1.ts");
  EXPECT_EQ(FillSingleFile("/m/CARD/Event", "Event_1.ts").at(0).date, "");  // not there: still listed
  EXPECT_TRUE(FillSingleFile("/m/CARD/Event", "Event_1.mp4").empty());
  EXPECT_TRUE(FillSingleFile("/m/CARD/Event", "Event_1").empty());
}

TEST(FileListBadInput, FileVanishingAfterTheScanIsListedWithoutDate) {
  CardTree card;
  const std::string gone = card.Add("Event/Event_a.ts");
  card.Add("Event/Event_b.ts");
  wxFileScanner scanner;
  scanner.Scan(card.root() + "/Event");
  // The scanner keeps the names it found, but the date is read during the fill. The removed file
  // therefore keeps its row, first in name order, and merely lacks a date.
  std::filesystem::remove(gone);
  const ListFill fill = FillFolderList(card.root() + "/Event", scanner);
  ASSERT_EQ(fill.rows.size(), 2u);
  EXPECT_EQ(fill.rows[0].date, "");
  EXPECT_NE(fill.rows[1].date, "");
}

TEST(FileListBadInput, ShortNamesAndStrayFilesAnywhere) {
  CardTree card;
  // A recording needs its kind's prefix but no time: Event_1.ts and Parking_3.ts are listed
  // wherever they lie, whereas E.ts, a.ts and the bare Rec_ are not.
  card.AddAll({"Event/Event_1.ts", "Event/E.ts", "Rec/Rec_2.ts", "Parking_3.ts", "a.ts", "Rec/20/Rec_4.ts",
               "Rec/20150521_000/x", "Rec/20150521_000/Rec_", "DCIM/100/IMG.JPG"});
  const ListFill all = FillAllList(card.root());
  std::vector<std::string> names = Column(all.rows, &ListRow::name);
  // These names hold no time to sort by, so the test puts them in order itself and does not depend
  // on how the list arranges them.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Event_1.ts", "Parking_3.ts", "Rec_2.ts", "Rec_4.ts"}));
  EXPECT_EQ(all.index.size(), 9u);
  const ListFill normal = FillNormalList(card.root() + "/Rec");
  // Only Rec_2.ts and Rec_4.ts remain; the folder 20 is entered although its name is no full date.
  EXPECT_EQ(normal.rows.size(), 2u);
}

TEST(FileListBadInput, ThousandsOfFilesComeOutInTimeOrder) {
  CardTree card;
  std::vector<int> seconds(3000);
  // Steps of 7 seconds make all times different and keep them within one day: the last is 2999 * 7
  // = 20993 seconds, or 05_49_53.
  for (int i = 0; i < 3000; ++i) seconds[i] = i * 7;
  // The fixed seed gives the same shuffle on each run of a build, so a failure can be repeated.
  std::shuffle(seconds.begin(), seconds.end(), std::mt19937(5));
  const char* folders[] = {"Event/Event_", "Parking/Parking_", "Rec/20150521_000/Rec_"};
  for (int i = 0; i < 3000; ++i) {
    char name[64];
    const int s = seconds[i];
    std::snprintf(name, sizeof name, "15_05_21_%02d_%02d_%02d.ts", s / 3600, s / 60 % 60, s % 60);
    card.Add(std::string(folders[i % 3]) + name);
  }
  const ListFill fill = FillAllList(card.root());
  ASSERT_EQ(fill.rows.size(), 3000u);
  // Strictly less works because no two times are equal; it would also catch a recording listed
  // twice.
  for (std::size_t i = 1; i < fill.rows.size(); ++i)
    ASSERT_LT(TimeKey(fill.rows[i - 1].name), TimeKey(fill.rows[i].name)) << i;
}

TEST(FolderWalk, StaysOnTheFileSystemItStartsFrom) {
  CardTree card;
  card.AddAll({"Event/Event_15_05_21_13_00_00.ts", "Event/other disk/Event_15_05_21_12_00_00.ts",
               "Event/other disk/deeper/Event_15_05_21_11_00_00.ts", "Rec/20150521_000/Rec_15_05_21_13_01_00.ts"});
  const std::string other_disk = card.root() + "/Event/other disk";
  std::vector<std::string> asked;
  // Stands in for the system's device numbers, so no real mount is needed. The folder below the
  // other disk answers 1 again, like the start: a walk that went in would accept its files.
  const FolderDevice device_of = [&](const std::string& folder) -> std::optional<std::uint64_t> {
    asked.push_back(folder);
    return folder == other_disk ? 2 : 1;
  };
  const std::vector<std::string> files = FilesBelow(card.root(), HiddenFiles::Included, device_of);
  EXPECT_EQ(files.size(), 2u);
  for (const std::string& file : files) EXPECT_EQ(file.find("other disk"), std::string::npos) << file;
  // Leaving out the files is not enough. The walk must turn back at the other disk, so it may not
  // even ask about what lies deeper.
  for (const std::string& folder : asked) EXPECT_EQ(folder.find("deeper"), std::string::npos) << folder;

  // A start that cannot be read gives nothing.
  EXPECT_TRUE(FilesBelow(card.root(), HiddenFiles::Included, [](const std::string&) { return std::nullopt; }).empty());
}

// A real file system mounted inside the card, in a private mount namespace of a child process so that nothing is
// left mounted whatever happens. Skipped where the system does not let the test mount.
TEST(AllList, DoesNotEnterAFileSystemMountedInsideTheCard) {
  CardTree card;
  card.Add("Event/Event_15_05_21_13_00_00.ts");
  const std::string mounted = card.root() + "/Event/usb stick";
  std::filesystem::create_directories(mounted);
  // The child sees the mount and the parent does not, so the child builds the list and sends the
  // row names back through this pipe.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    // The order matters: the process first gets its own mount table, then all mounts are made
    // private so that nothing spreads back to the system, and only then is the tmpfs mounted. Exit
    // status 77 tells the parent to skip.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tarvix-test", mounted.c_str(), "tmpfs", 0, "size=1m") != 0)
      ::_exit(77);
    // This recording is an hour older than the one on the card, so it would be the first name sent
    // if the list entered the mount.
    const std::string older = mounted + "/Event_15_05_21_12_00_00.ts";
    const int file = ::open(older.c_str(), O_CREAT | O_WRONLY, 0644);
    if (file < 0) ::_exit(1);
    ::close(file);
    if (FilesBelow(mounted, HiddenFiles::Included).size() != 1) ::_exit(2);  // the mount itself is walked
    std::string names;
    for (const ListRow& row : FillAllList(card.root()).rows) names += row.name + "\n";
    // The child leaves through _exit on every path, so it does not run the destructors and the
    // remaining tests that belong to the parent.
    if (::write(out[1], names.data(), names.size()) != static_cast<ssize_t>(names.size())) ::_exit(1);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string names;
  char buffer[256];
  // Reading ends when no write end is open any more, which is why the parent closes its own copy
  // first. Waiting for the child comes after, once the pipe is drained.
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) names.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The skip has to be tested before the status is required to be 0. Status 1 means the child's
  // file or pipe work failed, 2 that walking the mount itself did not find its one file.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this system does not let the test mount a file system";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(names, "Event_15_05_21_13_00_00.ts\n");
}

// Removes a folder tree that may be deeper than a path can name, working relative to open folders.
void RemoveTreeAt(int parent, const char* name) {
  // O_NOFOLLOW keeps a symbolic link from leading the removal out of the tree.
  const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd >= 0) {
    // fdopendir takes over the descriptor and closedir closes it, so it is closed by hand only
    // when fdopendir fails.
    if (DIR* dir = ::fdopendir(fd)) {
      // The names are gathered before anything is removed, so deleting does not disturb the
      // reading of the folder.
      std::vector<std::string> entries;
      while (const dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") entries.push_back(entry->d_name);
      for (const std::string& entry : entries) {
        // Unlinking without a flag works for files and fails for folders, and that failure starts
        // the recursion. A folder is removed after its contents, as it must be empty by then.
        if (::unlinkat(fd, entry.c_str(), 0) != 0) RemoveTreeAt(fd, entry.c_str());
      }
      ::closedir(dir);
    } else {
      ::close(fd);
    }
  }
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

TEST(FileListBadInput, FolderThatCannotBeOpenedIsSkipped) {
  // A folder whose path is longer than the system accepts cannot be opened, even by root.
  CardTree card;
  card.Add("Event/Event_15_05_21_13_00_00.ts");
  const std::string segment(200, 'd');
  int fd = ::open(card.root().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // 25 levels of 200 characters and a slash make 5025 characters, more than Linux's path limit of
  // 4096, while each single name stays below 255. Each level is made relative to the open one
  // above it, since the full path could not be used.
  for (int depth = 0; depth < 25; ++depth) {
    ASSERT_EQ(::mkdirat(fd, segment.c_str(), 0755), 0);
    const int next = ::openat(fd, segment.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
  }
  // The file at the bottom is older than the one in Event, so it would lead the list if the walk
  // reached it.
  const int file = ::openat(fd, "Event_15_05_21_12_00_00.ts", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  ::close(file);
  ::close(fd);

  const ListFill fill = FillAllList(card.root());
  EXPECT_EQ(Column(fill.rows, &ListRow::name), std::vector<std::string>{"Event_15_05_21_13_00_00.ts"});

  // The tree is taken down by the same relative steps that built it, while the card's folder is
  // still there.
  const int root = ::open(card.root().c_str(), O_RDONLY | O_DIRECTORY);
  RemoveTreeAt(root, segment.c_str());
  ::close(root);
}

TEST(FileListBadInput, UnreadableFolderIsSkippedForUsersWithoutOverride) {
  // Permission bits do not stop root from reading a folder, so the expectation below would not
  // hold.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder; the deep-path test covers this case";
  CardTree card;
  card.AddAll({"Event/Event_15_05_21_13_00_00.ts", "Parking/Parking_15_05_21_13_00_01.ts"});
  ::chmod((card.root() + "/Parking").c_str(), 0);
  // The locked folder costs only its own recording; the fill goes on and still lists the others.
  const ListFill fill = FillAllList(card.root());
  EXPECT_EQ(Column(fill.rows, &ListRow::name), std::vector<std::string>{"Event_15_05_21_13_00_00.ts"});
}

}  // namespace
}  // namespace tarvix
