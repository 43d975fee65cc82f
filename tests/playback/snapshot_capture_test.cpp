#include "playback/snapshot_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using State = SnapshotPlayer::State;

// A player that writes a small file as its snapshot and records what happened to it.
class FakePlayer : public SnapshotPlayer {
 public:
  explicit FakePlayer(State state) : state_(state) {}
  State GetState() const override { return state_; }
  void Pause() override {
    state_ = state_ == State::kPlaying ? State::kPaused : state_ == State::kPaused ? State::kPlaying : state_;
    ++pauses;
  }
  void Play() override {
    state_ = State::kPlaying;
    ++plays;
  }
  bool TakeSnapshot(const std::string& path) override {
    state_at_snapshot = state_;
    std::ofstream(path) << "png";
    return true;
  }
  State state_at_snapshot = State::kOther;
  int pauses = 0;
  int plays = 0;

 private:
  State state_;
};

class SnapshotCapture : public ::testing::Test {
 protected:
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
  FakePlayer p0(State::kPlaying), p1(State::kPlaying);
  EXPECT_EQ(Press(p0, p1), (std::vector<std::string>{"Event_24_05_17_08_30_1_0001.PNG", "Event_24_05_17_08_30_1_0002.PNG"}));
  EXPECT_EQ(Press(p0, p1), (std::vector<std::string>{"Event_24_05_17_08_30_1_0003.PNG", "Event_24_05_17_08_30_1_0004.PNG"}));
  for (const char* name : {"Event_24_05_17_08_30_1_0001.PNG", "Event_24_05_17_08_30_1_0004.PNG"}) EXPECT_TRUE(Exists(name));
  for (FakePlayer* p : {&p0, &p1}) {
    EXPECT_EQ(p->state_at_snapshot, State::kPaused);  // the picture stands still while it is taken
    EXPECT_EQ(p->GetState(), State::kPlaying);
    EXPECT_EQ(p->pauses, 2);
    EXPECT_EQ(p->plays, 2);
  }
}

TEST_F(SnapshotCapture, OnlyPlayingOrPausedPlayersAreCapturedAndPausedOnesStayPaused) {
  FakePlayer playing(State::kPlaying), stopped(State::kOther), paused(State::kPaused);
  EXPECT_EQ(Press(playing, stopped, "ABCDEFGHIJKLMNOPQRST"), (std::vector<std::string>{"ABCDEFGHIJKLMNOP_0001.PNG"}));
  EXPECT_EQ(stopped.pauses + stopped.plays, 0);

  EXPECT_EQ(Press(stopped, paused, "ABCDEFGHIJKLMNOPQRST"), (std::vector<std::string>{"ABCDEFGHIJKLMNOP_0002.PNG"}));
  EXPECT_EQ(paused.GetState(), State::kPaused);
  EXPECT_EQ(paused.pauses + paused.plays, 0);

  FakePlayer other(State::kOther), also_other(State::kOther);
  EXPECT_TRUE(Press(other, also_other).empty());  // nothing open: nothing written
}

TEST_F(SnapshotCapture, TakenNumbersAreSkippedAndACaptureStopsWhenAllAreTaken) {
  const std::string base = "clip";
  for (int n = 1; n <= 9996; ++n) std::ofstream(SnapshotFileName(Folder(), base, n));
  FakePlayer p0(State::kPlaying), p1(State::kPaused);
  // Player 0 takes the last number; player 1 finds none left and the capture stops.
  EXPECT_EQ(Press(p0, p1, "clip.mp4"), (std::vector<std::string>{"clip_9997.PNG"}));
  EXPECT_EQ(p1.pauses + p1.plays, 0);
  EXPECT_TRUE(Press(p0, p1, "clip.mp4").empty());
  EXPECT_EQ(p0.pauses, 1);
  EXPECT_FALSE(Exists("clip_9998.PNG"));
}

TEST_F(SnapshotCapture, AnythingUnderANameTakesIt) {
  fs::create_directory(dir_.path() / "a_0001.PNG");
  fs::create_symlink(dir_.path() / "missing", dir_.path() / "a_0002.PNG");
  EXPECT_EQ(FreeSnapshotFileName(Folder(), "a"), Folder() + "a_0003.PNG");
}

TEST(SnapshotBaseName, DropsTheLastFourCharacters) {
  EXPECT_EQ(SnapshotBaseName("Rec_24_05_17_08_30_15.ts"), "Rec_24_05_17_08_30_1");
  EXPECT_EQ(SnapshotBaseName("abc"), "");
  EXPECT_EQ(SnapshotBaseName(""), "");
  EXPECT_EQ(SnapshotBaseName("주행_영상.mp4"), "주행_영상");  // whole characters, not bytes
  EXPECT_EQ(SnapshotFileName("/f/", "b", 12), "/f/b_0012.PNG");
}

}  // namespace
}  // namespace tarvix
