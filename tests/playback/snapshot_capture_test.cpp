#include "playback/snapshot_capture.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "playback/fake_player.h"
#include "playback/png_text.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::FakePlayer;

class SnapshotCapture : public ::testing::Test {
 protected:
  std::string Folder() const { return dir_.path().string() + "/"; }
  std::vector<std::string> Press(FakePlayer& p0, FakePlayer& p1, const std::string& name = "Event_24_05_17_08_30_15.ts") {
    std::vector<std::string> names;
    for (const SnapshotOutcome& outcome : CaptureSnapshots({&p0, &p1}, Folder(), name)) {
      names.push_back(fs::path(outcome.path).filename());
      EXPECT_EQ(outcome.failure.empty(), fs::exists(outcome.path)) << outcome.path << ": " << outcome.failure;
    }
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

TEST_F(SnapshotCapture, PicturesCarryTheirNotesAndAPictureCutShortIsNotSaved) {
  FakePlayer p0(kStatePlaying), p1(kStatePlaying);
  p1.snapshot_picture.resize(40);  // the player's output ran out of room halfway
  const std::vector<SnapshotOutcome> outcomes =
      CaptureSnapshots({&p0, &p1}, Folder(), "Event_24_05_17_08_30_15.ts", {{"Source", "Event_24_05_17_08_30_15.ts"}});
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].failure, "");
  EXPECT_EQ(ReadPngTexts(outcomes[0].path), (PngTexts{{"Source", "Event_24_05_17_08_30_15.ts"}}));
  EXPECT_EQ(outcomes[1].failure, "the player gave no whole picture");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// A real full disk: a small memory file system mounted over the snapshot folder in a private mount namespace of
// one thread, so that nothing stays mounted whatever happens. Skipped where the system does not let the test mount.
TEST_F(SnapshotCapture, AFullDiskLeavesNoEmptyOrCutPictureAndSaysWhy) {
  struct Case {
    const char* what;
    std::size_t free_bytes;  // left on the disk before the press
    std::vector<std::string> failures;
  };
  const Case cases[] = {
      {"nothing left", 0, {"the disk is full", "the disk is full"}},
      {"room for part of one picture", 12 * 1024, {"the disk is full", "the disk is full"}},
      {"room for one picture", 28 * 1024, {"", "the disk is full"}},
  };
  // A whole picture of about 20 KB.
  FakePlayer p0(kStatePlaying), p1(kStatePlaying);
  const std::string picture = *WithPngTexts(p0.snapshot_picture, {{"Padding", std::string(20000, 'x')}});
  p0.snapshot_picture = p1.snapshot_picture = picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    std::string cannot;
    std::vector<SnapshotOutcome> outcomes;
    std::vector<std::string> left;
    std::thread([&] {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
        cannot = std::string("cannot mount: ") + std::strerror(errno);
        return;
      }
      struct statvfs disk {};
      ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
      const std::size_t filler = disk.f_bavail * disk.f_bsize - c.free_bytes;
      std::ofstream(folder + "filler", std::ios::binary) << std::string(filler, 'f');
      outcomes = CaptureSnapshots({&p0, &p1}, folder, "Event_24_05_17_08_30_15.ts");
      for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
    }).join();
    if (!cannot.empty()) GTEST_SKIP() << cannot;
    std::vector<std::string> failures, expected_left{"filler"};
    for (const SnapshotOutcome& outcome : outcomes) {
      failures.push_back(outcome.failure);
      if (outcome.failure.empty()) expected_left.push_back(fs::path(outcome.path).filename());
    }
    EXPECT_EQ(failures, c.failures);
    std::sort(left.begin(), left.end());
    std::sort(expected_left.begin(), expected_left.end());
    EXPECT_EQ(left, expected_left) << "no empty, cut or temporary file is left";
  }
}

// The picture the media library writes first lies in the session's runtime folder for a moment, under the program's
// temporary name; none stays after a press, and one a killed run left there goes with the next press.
TEST_F(SnapshotCapture, NoPictureStaysInTheRuntimeFolderAndAKilledRunsOneGoes) {
  test::TempDir runtime;
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const fs::path left = runtime.path() / (".tarvix-" + std::to_string(gone) + "-0.png");
  std::ofstream(left) << "a killed run's picture";
  const auto five_minutes_ago = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  fs::last_write_time(left, five_minutes_ago);

  FakePlayer p0(kStatePlaying), p1(kStatePlaying);
  EXPECT_EQ(Press(p0, p1).size(), 2u);
  if (saved) setenv("XDG_RUNTIME_DIR", saved_value.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(fs::is_empty(runtime.path()));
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

namespace tarvix {
namespace {

// The notes of a snapshot 3.25 s into a Korean-named recording, for a zone from the card, from the user and none:
// they tell the moment in the camera's clock and, only where the offset is known, in UTC, and they are stored whole
// in a real picture.
TEST(SnapshotNotes, TellTheMomentInCameraTimeAndUtcWhereTheOffsetIsKnown) {
  ViewerState state;
  state.current_name = "사고_15_05_21_13_09_12.ts";
  state.has_fix = true;
  state.fix = GpsFix{3720.6339, -12706.3599, 10};
  struct Case {
    ClockZone zone;
    const char* utc;  // null: no UTC note
    const char* offset_words;
  } cases[] = {
      {{540, ZoneSource::kCardSettings}, "2015-05-21T04:09:15.250Z", "UTC+09:00, from the card's settings file"},
      {{-210, ZoneSource::kUserSetting}, "2015-05-21T16:39:15.250Z", "UTC-03:30, set by the user"},
      {{}, nullptr, "unknown"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const PngTexts notes = SnapshotNotes(state, 3250, c.zone);
    std::map<std::string, std::string> by_key(notes.begin(), notes.end());
    EXPECT_EQ(by_key["Creation Time"], "2015-05-21 13:09:15");
    EXPECT_EQ(by_key["Camera Time"], "2015-05-21T13:09:15.250");
    EXPECT_EQ(by_key.count("UTC Time"), c.utc ? 1u : 0u);
    if (c.utc) {
      EXPECT_EQ(by_key["UTC Time"], c.utc);
    }
    EXPECT_EQ(by_key["UTC Offset"].rfind(c.offset_words, 0), 0u) << by_key["UTC Offset"];
    EXPECT_EQ(by_key["Location"], "+37.3439-127.1060/");
    EXPECT_EQ(by_key["Source"], state.current_name);

    // A picture made by a real encoder (ffmpeg) takes them and gives them back unchanged.
    const std::string picture = (dir.path() / "shot.png").string();
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i color=red:size=8x8 -frames:v 1 " + picture).c_str()), 0);
    ASSERT_TRUE(AddPngTexts(picture, notes));
    EXPECT_EQ(ReadPngTexts(picture), notes);
  }
}

}  // namespace
}  // namespace tarvix
