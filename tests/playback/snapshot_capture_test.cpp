/*
 * Runs the capture command on fake players and checks the files it leaves in a temporary folder.
 * Each press walks the players in order, gives each one that plays or is paused the next free
 * number, and pauses a playing one just for its picture. The numbers come from what is already in
 * the folder, so successive presses in one test carry on from each other.
 */
#include "playback/snapshot_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "playback/fake_player.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::FakePlayer;

class SnapshotCapture : public ::testing::Test {
 protected:
  // The closing slash is needed because file names are appended to the folder text as it is.
  std::string Folder() const { return dir_.path().string() + "/"; }
  std::vector<std::string> Press(FakePlayer& p0, FakePlayer& p1, const std::string& name = "Event_24_05_17_08_30_15.ts") {
    std::vector<std::string> names;
    for (const auto& path : CaptureSnapshots({&p0, &p1}, Folder(), name)) names.push_back(fs::path(path).filename());
    return names;
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_.path() / name); }

  test::TempDir dir_;
};

TEST_F(SnapshotCapture, TwoPlayingPlayersGetTwoNumbersPerPressAndKeepPlaying) {
  FakePlayer p0(kStatePlaying), p1(kStatePlaying);
  // The base name loses its last four characters, here "5.ts", which is why the seconds end in a
  // lone 1.
  EXPECT_EQ(Press(p0, p1), (std::vector<std::string>{"Event_24_05_17_08_30_1_0001.PNG", "Event_24_05_17_08_30_1_0002.PNG"}));
  EXPECT_EQ(Press(p0, p1), (std::vector<std::string>{"Event_24_05_17_08_30_1_0003.PNG", "Event_24_05_17_08_30_1_0004.PNG"}));
  for (const char* name : {"Event_24_05_17_08_30_1_0001.PNG", "Event_24_05_17_08_30_1_0004.PNG"}) EXPECT_TRUE(Exists(name));
  for (FakePlayer* p : {&p0, &p1}) {
    EXPECT_EQ(p->state_at_snapshot, kStatePaused);  // the picture stands still while it is taken
    EXPECT_EQ(p->GetState(), kStatePlaying);
    // Two presses make two pauses and two resumes for each player.
    EXPECT_EQ(p->Count("Pause"), 2);
    EXPECT_EQ(p->Count("Play"), 2);
  }
}

TEST_F(SnapshotCapture, AMissedPictureIsAskedForAgainWhileThePlayerStandsStill) {
  FakePlayer p0(kStatePlaying), p1(kStatePlaying);
  p1.snapshot_failures = 2;
  EXPECT_EQ(Press(p0, p1), (std::vector<std::string>{"Event_24_05_17_08_30_1_0001.PNG", "Event_24_05_17_08_30_1_0002.PNG"}));
  EXPECT_TRUE(Exists("Event_24_05_17_08_30_1_0002.PNG"));
  // Two misses and one success make three requests, all within a single pause, as the one Play
  // below shows.
  EXPECT_EQ(p1.Count("TakeSnapshot"), 3);
  EXPECT_EQ(p1.state_at_snapshot, kStatePaused);
  EXPECT_EQ(p1.Count("Play"), 1);

  // A picture missed every time leaves its number free on the disk, yet the other camera gets a number of its own.
  p0.snapshot_failures = 3;
  // Three misses use up all the tries for player 0. Its path is still returned although no file
  // exists, so the returned list does not prove that a picture was saved.
  EXPECT_EQ(Press(p0, p1), (std::vector<std::string>{"Event_24_05_17_08_30_1_0003.PNG", "Event_24_05_17_08_30_1_0004.PNG"}));
  EXPECT_FALSE(Exists("Event_24_05_17_08_30_1_0003.PNG"));
  EXPECT_TRUE(Exists("Event_24_05_17_08_30_1_0004.PNG"));
}

TEST_F(SnapshotCapture, OnlyPlayingOrPausedPlayersAreCapturedAndPausedOnesStayPaused) {
  FakePlayer playing(kStatePlaying), stopped(kStateStopped), paused(kStatePaused);
  // The 20 letters lose QRST. The stopped player uses up no number, so the next press goes on with
  // 0002.
  EXPECT_EQ(Press(playing, stopped, "ABCDEFGHIJKLMNOPQRST"), (std::vector<std::string>{"ABCDEFGHIJKLMNOP_0001.PNG"}));
  EXPECT_EQ(stopped.Count("Pause") + stopped.Count("Play"), 0);

  EXPECT_EQ(Press(stopped, paused, "ABCDEFGHIJKLMNOPQRST"), (std::vector<std::string>{"ABCDEFGHIJKLMNOP_0002.PNG"}));
  EXPECT_EQ(paused.GetState(), kStatePaused);
  EXPECT_EQ(paused.Count("Pause") + paused.Count("Play"), 0);

  FakePlayer other(kStateStopped), also_other(kStateStopped);
  EXPECT_TRUE(Press(other, also_other).empty());  // nothing open: nothing written
}

TEST_F(SnapshotCapture, TakenNumbersAreSkippedAndACaptureStopsWhenAllAreTaken) {
  const std::string base = "clip";
  // Empty files are enough to take the numbers 1 to 9996, since only the names count. That leaves
  // 9997 as the last one a capture may use.
  for (int n = 1; n <= 9996; ++n) std::ofstream(SnapshotFileName(Folder(), base, n));
  FakePlayer p0(kStatePlaying), p1(kStatePaused);
  // Player 0 takes the last number; player 1 finds none left and the capture stops.
  EXPECT_EQ(Press(p0, p1, "clip.mp4"), (std::vector<std::string>{"clip_9997.PNG"}));
  EXPECT_EQ(p1.Count("Pause") + p1.Count("Play"), 0);
  EXPECT_TRUE(Press(p0, p1, "clip.mp4").empty());
  // Still the one pause from the first press: with no number left, the playing player is not
  // disturbed at all.
  EXPECT_EQ(p0.Count("Pause"), 1);
  EXPECT_FALSE(Exists("clip_9998.PNG"));
}

TEST_F(SnapshotCapture, AnythingUnderANameTakesIt) {
  fs::create_directory(dir_.path() / "a_0001.PNG");
  // The link points to nothing, so a check that follows links would call the name free. The link
  // itself has to count as taken.
  fs::create_symlink(dir_.path() / "missing", dir_.path() / "a_0002.PNG");
  EXPECT_EQ(FreeSnapshotFileName(Folder(), "a"), Folder() + "a_0003.PNG");
}

TEST(SnapshotBaseName, DropsTheLastFourCharacters) {
  EXPECT_EQ(SnapshotBaseName("Rec_24_05_17_08_30_15.ts"), "Rec_24_05_17_08_30_1");
  // Names shorter than four characters give an empty base instead of failing.
  EXPECT_EQ(SnapshotBaseName("abc"), "");
  EXPECT_EQ(SnapshotBaseName(""), "");
  EXPECT_EQ(SnapshotBaseName("주행_영상.mp4"), "주행_영상");  // whole characters, not bytes
  // Numbers are padded to four digits, so 12 becomes 0012.
  EXPECT_EQ(SnapshotFileName("/f/", "b", 12), "/f/b_0012.PNG");
}

}  // namespace
}  // namespace tarvix
