/*
 * Checks how a listed recording name becomes a path to open, and how Next and Previous move
 * through a list. The first tests call the free functions with hand-made names and indexes. The
 * later ones build a card on disk, point a RecordingList at it, show a mode and then step. Showing
 * a mode fills the rows and sets the mode and folder that later steps and path lookups depend on,
 * so a Show call has to come first.
 */
#include "library/recording_steps.h"

#include <gtest/gtest.h>

#include "library/card_tree.h"
#include "library/recording_list.h"

namespace tarvix {
namespace {

using test::CardTree;

TEST(ResolveRecordingPath, RebuildsTheCardPathOfAListedName) {
  const std::string root = "/media/u/CARD 2020";
  const FileIndex index = {root + "/setting/setup.old", root + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts",
                           root + "/Event/Event_15_05_21_13_00_30.ts", root + "/misc/clip.ts"};
  struct Case {
    ListMode mode;
    const char* name;
    std::string path;
  };
  // In the All mode the name has to be found in the index, so Event_missing.ts gives nothing. The
  // Event and Parking modes join the root, their folder and the name without needing an entry for
  // that file. The folder mode has no card path to rebuild and gives an empty one.
  const Case cases[] = {
      {ModeAll, "Rec_15_05_21_13_00_00.ts", root + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts"},
      {ModeNormal, "Rec_15_05_21_13_00_00.ts", root + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts"},
      {ModeAll, "Event_15_05_21_13_00_30.ts", root + "/Event/Event_15_05_21_13_00_30.ts"},
      // An entry without kind would count as parking; where no such file is, it opens where it was found.
      {ModeAll, "clip.ts", root + "/misc/clip.ts"},
      {ModeAll, "Event_missing.ts", ""},
      {ModeAll, "", ""},
      {ModeEvent, "Event_x.ts", root + "/Event/Event_x.ts"},  // any name: the folder is known
      {ModeParking, "Parking_x.ts", root + "/Parking/Parking_x.ts"},
      {ModeFolder, "clip.ts", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveRecordingPath(c.mode, index, root, c.name), c.path) << c.name;
  // An empty index gives no path even in the Event mode, which otherwise accepts names that are
  // not in it.
  EXPECT_EQ(ResolveRecordingPath(ModeEvent, {}, root, "Event_x.ts"), "");
  // In the folder mode the given path is opened as it is. In the Event mode the path rebuilt from
  // the name replaces it, so /elsewhere is ignored.
  EXPECT_EQ(PathToOpen(ModeFolder, index, root, "/home/u/clip.ts", "clip.ts"), "/home/u/clip.ts");
  EXPECT_EQ(PathToOpen(ModeEvent, index, root, "/elsewhere/Event_x.ts", "Event_x.ts"), root + "/Event/Event_x.ts");
}

// Names the camera did not give are listed, so they open: characters before the kind put the rebuilt path in the
// wrong folder, and a copy's name holds the original's.
TEST(ResolveRecordingPath, ANameWithCharactersBeforeItsKindOpensWhereItIs) {
  CardTree card;
  const std::string odd = card.Add("Rec/20150521_000/1Event_15_05_21_13_00_00.ts");
  const std::string original = card.Add("Event/Event_15_05_21_13_00_30.ts");
  const std::string copy = card.Add("Event/copy Event_15_05_21_13_00_30.ts");
  // The copy stands first on purpose: its name ends with the original's, so a lookup that compared
  // just the end of the path would open the copy for the original's name.
  const FileIndex index = {copy, odd, original};
  EXPECT_EQ(ResolveRecordingPath(ModeNormal, index, card.root(), "1Event_15_05_21_13_00_00.ts"), odd);
  EXPECT_EQ(ResolveRecordingPath(ModeAll, index, card.root(), "1Event_15_05_21_13_00_00.ts"), odd);
  EXPECT_EQ(ResolveRecordingPath(ModeAll, index, card.root(), "Event_15_05_21_13_00_30.ts"), original);
  EXPECT_EQ(ResolveRecordingPath(ModeAll, index, card.root(), "copy Event_15_05_21_13_00_30.ts"), copy);
}

TEST(Steps, WrapAroundBothWays) {
  const std::vector<std::string> names = {"a", "b", "c"};
  // The last case is a name that is not in the list: forward starts at the first row, while back
  // has nowhere to go and gives an empty name.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"a", "b", "c"}, {"b", "c", "a"}, {"c", "a", "b"}, {"x", "a", ""}};
  for (const auto& [current, next, previous] : cases) {
    EXPECT_EQ(StepForward(names, current), next) << current;
    EXPECT_EQ(StepBack(names, current), previous) << current;
  }
  EXPECT_EQ(StepForward({}, "a"), "");
  EXPECT_EQ(StepBack({}, "a"), "");
  EXPECT_EQ(StepForward({"a"}, "a"), "a");
}

TEST(Steps, PassOverRowsOfTheSameName) {
  // Next from the first "b" would otherwise land on the second "b" and replay it for ever.
  const std::vector<std::string> names = {"a", "b", "b", "c", "a"};
  // Back from "a" starts at the first row and wraps to the last, which is "a" again, so it goes on
  // to "c". Forward from "b" skips the second "b" the same way.
  const std::tuple<const char*, const char*, const char*> cases[] = {{"a", "b", "c"}, {"b", "c", "a"}, {"c", "a", "b"}};
  for (const auto& [current, next, previous] : cases) {
    EXPECT_EQ(StepForward(names, current), next) << current;
    EXPECT_EQ(StepBack(names, current), previous) << current;
  }
  // Where every row has the same name, the skipping has to end after one round and give that name
  // back.
  EXPECT_EQ(StepForward({"a", "a"}, "a"), "a");
  EXPECT_EQ(StepBack({"a", "a"}, "a"), "a");
}

// A card with every kind and the clutter a real card carries.
class RecordingListTest : public ::testing::Test {
 protected:
  RecordingListTest() {
    // Eleven files, of which seven are .ts recordings: three in Rec, three in Event and one in
    // Parking. The row and index counts in the tests below rest on these numbers, so a file added
    // here changes them.
    card.AddAll({"Rec/20150521_000/Rec_15_05_21_13_00_00.ts", "Rec/20150521_000/Rec_15_05_21_13_01_00.ts",
                 "Rec/20150521_000/Rec_15_05_21_13_01_30.mp4", "Rec/20150522_000/Rec_15_05_22_08_00_00.ts",
                 "Event/Event_15_05_21_12_59_00.ts", "Event/Event_15_05_21_13_00_10.mp4",
                 "Event/Event_15_05_21_13_00_30.ts", "Event/Event_15_05_21_13_02_00.ts",
                 "Parking/Parking_15_05_21_13_05_00.ts", "setting/setup.old", "Camera/normal/info.txt"});
    list.SetCardRoot(card.root());
  }
  CardTree card;
  RecordingList list;
};

struct ModeCase {
  const char* what;
  // A plain function pointer, so the lambdas below cannot capture anything. The card's folder is
  // made anew for each test, which is why the root is passed in at the call.
  Recording (*show)(RecordingList&, const std::string& root);
  std::size_t rows;
};

class StepsInEachMode : public RecordingListTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StepsInEachMode, NextAndPreviousRunThroughTheListedRowsAndWrap) {
  const Recording first = GetParam().show(list, card.root());
  const std::vector<ListRow>& rows = list.Rows();
  // This has to stop the test on a mismatch, since front() on an empty list is undefined.
  ASSERT_EQ(rows.size(), GetParam().rows);
  EXPECT_EQ(first.name, rows.front().name);

  // Forward from the first row visits every row in order and comes back to the first.
  std::string current = rows.front().name;
  // The index runs to rows.size() inclusive and is taken modulo the size, so three rows are
  // expected in the order 1, 2, 0. With the single parking row, the step leads back to that row
  // itself.
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    const Recording next = list.Next(current);
    const ListRow& expected = rows[i % rows.size()];
    ASSERT_EQ(next.name, expected.name) << "step " << i;
    EXPECT_EQ(next.path, expected.path);
    EXPECT_EQ(list.PathToOpen(next.path, next.name), expected.path);
    current = next.name;
  }
  // Backward from the first row goes to the last, then on down.
  for (std::size_t i = rows.size(); i >= 1; --i) {
    // The forward loop ended on the first row, so the first step back must wrap to the last.
    // Counting i down to 1 and using i - 1 keeps the unsigned index from passing below zero.
    const Recording previous = list.Previous(current);
    ASSERT_EQ(previous.name, rows[i - 1].name) << "step back " << i;
    EXPECT_EQ(previous.path, rows[i - 1].path);
    current = previous.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StepsInEachMode,
    ::testing::Values(
        ModeCase{"All", [](RecordingList& l, const std::string&) { return l.ShowAll(); }, 7},
        ModeCase{"Normal", [](RecordingList& l, const std::string&) { return l.ShowNormal(); }, 3},
        ModeCase{"Event", [](RecordingList& l, const std::string&) { return l.ShowEvent(); }, 3},
        ModeCase{"Parking", [](RecordingList& l, const std::string&) { return l.ShowParking(); }, 1},
        ModeCase{"ChosenFolder",
                 [](RecordingList& l, const std::string& root) { return l.ShowFolder(root + "/Event"); }, 3}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RecordingListTest, ModesListTheirFoldersAndOpenTheFirstRow) {
  EXPECT_EQ(list.ShowEvent().path, card.root() + "/Event/Event_15_05_21_12_59_00.ts");
  EXPECT_EQ(list.Mode(), ModeEvent);
  EXPECT_EQ(list.Folder(), card.root() + "/Event");
  EXPECT_EQ(list.Scanner().Count(), 4u);  // the MP4 counts in the scanner, not in the list
  // Rows count from 0 and leave out the MP4 of 13:00:10, so the recording of 13:00:30 is row 1
  // right after that of 12:59. A name without a row gives -1.
  EXPECT_EQ(list.RowOf("Event_15_05_21_13_00_30.ts"), 1);
  EXPECT_EQ(list.RowOf("Event_15_05_21_13_00_10.mp4"), -1);
  EXPECT_EQ(list.PathOfPicked("Event_15_05_21_13_02_00.ts"), card.root() + "/Event/Event_15_05_21_13_02_00.ts");

  EXPECT_EQ(list.ShowNormal().path, card.root() + "/Rec/20150521_000/Rec_15_05_21_13_00_00.ts");
  EXPECT_EQ(list.Folder(), card.root() + "/Rec");
  EXPECT_EQ(list.Mode(), ModeNormal);

  EXPECT_EQ(list.ShowAll().name, "Event_15_05_21_12_59_00.ts");
  EXPECT_EQ(list.Mode(), ModeAll);
  // The index holds all eleven files of the card, including the MP4s and the two files that are no
  // recordings.
  EXPECT_EQ(list.Index().size(), 11u);
}

TEST_F(RecordingListTest, SingleFileListKeepsTheIndexAndStepsThroughItsFolder) {
  list.ShowAll();
  const std::string folder = card.root() + "/Event";
  list.ShowFile(folder, "Event_15_05_21_13_00_30.ts");
  EXPECT_EQ(list.Mode(), ModeFolder);
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Index().size(), 11u);
  // The list shows one row, yet the step goes to the next recording in the folder instead of
  // wrapping back to the same file.
  const Recording next = list.Next("Event_15_05_21_13_00_30.ts");
  EXPECT_EQ(next.path, folder + "/Event_15_05_21_13_02_00.ts");
  EXPECT_EQ(list.PathToOpen("/given/path.ts", "path.ts"), "/given/path.ts");

  // An MP4 gets no row even when it is asked for by name.
  list.ShowFile(folder, "Event_15_05_21_13_00_10.mp4");
  EXPECT_TRUE(list.Rows().empty());
}

TEST_F(RecordingListTest, StepsFromANameNotListed) {
  list.ShowEvent();
  // The missing name would sort after the other events, so a step by sort position would not give
  // this first row.
  EXPECT_EQ(list.Next("Event_gone.ts").name, "Event_15_05_21_12_59_00.ts");  // falls back to the first
  EXPECT_TRUE(list.Previous("Event_gone.ts").empty());
  list.ShowAll();
  EXPECT_EQ(list.Next("Event_gone.ts").name, "Event_15_05_21_12_59_00.ts");
  EXPECT_TRUE(list.Previous("Event_gone.ts").empty());
}

TEST_F(RecordingListTest, WithoutCardTheModesListNothing) {
  RecordingList no_card;
  // No card root is set here. Each mode must still leave rows and index empty, and stepping from
  // an empty name must give an empty recording.
  for (Recording (RecordingList::*show)() :
       {&RecordingList::ShowAll, &RecordingList::ShowNormal, &RecordingList::ShowEvent, &RecordingList::ShowParking}) {
    EXPECT_TRUE((no_card.*show)().empty());
    EXPECT_TRUE(no_card.Rows().empty());
    EXPECT_TRUE(no_card.Index().empty());
    EXPECT_TRUE(no_card.Next("").empty());
    EXPECT_TRUE(no_card.Previous("").empty());
  }
}

TEST(RecordingListHiddenCopies, AllListStepsPastTheHiddenCopyOfARecording) {
  // A card that a Mac has written to: each recording has a hidden "._" twin, which is no row but is in the index.
  CardTree card;
  card.AddAll({"Rec/20150521_000/Rec_15_05_21_13_00_00.ts", "Rec/20150521_000/._Rec_15_05_21_13_00_00.ts",
               "Rec/20150521_000/Rec_15_05_21_13_01_00.ts"});
  RecordingList list;
  list.SetCardRoot(card.root());
  list.ShowAll();
  ASSERT_EQ(list.Rows().size(), 2u);
  ASSERT_EQ(list.Index().size(), 3u);
  // The hidden twin is one of the three index entries but not one of the two rows, so a step has
  // to land on a row: 13:00 leads to 13:01, and from there back round to 13:00.
  const Recording next = list.Next("Rec_15_05_21_13_00_00.ts");
  EXPECT_EQ(next.name, "Rec_15_05_21_13_01_00.ts");
  EXPECT_EQ(next.path, card.root() + "/Rec/20150521_000/Rec_15_05_21_13_01_00.ts");
  EXPECT_EQ(list.Next(next.name).name, "Rec_15_05_21_13_00_00.ts");
}

TEST(RecordingListFolders, FolderWithOnlyUnplayableFilesOpensNothing) {
  CardTree card;
  card.AddAll({"Event/Event_1.mp4", "Event/Event_2.mp4"});
  RecordingList list;
  // The folder exists and has files, but none becomes a row, so there is no first recording to
  // open. Stepping from the names of those files finds nothing either.
  EXPECT_TRUE(list.ShowFolder(card.root() + "/Event").empty());
  EXPECT_TRUE(list.Next("Event_1.mp4").empty());
  EXPECT_TRUE(list.Previous("Event_2.mp4").empty());
}

}  // namespace
}  // namespace tarvix
