// A drive played by the viewer with fake players: where it starts, the next recording at each one's end, the
// drive's time, and seeks and settings that carry across its recordings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/card_tree.h"
#include "playback/fake_player.h"
#include "playback/viewer.h"

namespace tarvix {
namespace {

using test::FakePlayer;
using namespace std::chrono_literals;

TelemetryLoader::ReadFunction EmptyRead() {
  return [](const std::string&, const std::atomic<bool>&, const TelemetryProgress&) {
    return TelemetryTrack{TelemetryReadResult::kRead, 60000, {}, {}};
  };
}

// Three recordings: a minute, a second's gap, a minute, nothing between, half a minute.
class ViewerDriveTest : public ::testing::Test {
 protected:
  ViewerDriveTest() {
    auto front = std::make_unique<FakePlayer>();
    auto rear = std::make_unique<FakePlayer>();
    front_ = front.get();
    rear_ = rear.get();
    viewer_ = std::make_unique<Viewer>(std::move(front), std::move(rear), EmptyRead(), 0ms);
    auto drive = std::make_shared<Drive>();
    drive->start = {2021, 5, 15, 13, 0, 0};
    drive->parts = {Part("Rec_21_05_15_13_00_00.ts", 0, 60000), Part("Rec_21_05_15_13_01_01.ts", 61000, 60000),
                    Part("Rec_21_05_15_13_02_01.ts", 121000, 30000)};
    drive_ = drive;
  }

  DrivePart Part(const std::string& name, std::int64_t offset, std::int32_t length) {
    DrivePart part;
    part.path = card_.Add("Rec/20210515/" + name);
    part.offset_ms = offset;
    part.length_ms = length;
    return part;
  }

  const std::string& PathOf(std::size_t part) const { return drive_->parts[part].path; }

  // The front player reaches its recording's end and the viewer acts on it.
  ViewerState EndCurrent(bool played = true) {
    if (played) front_->PlayTo(0.99f);
    front_->ReachEnd();
    return viewer_->Sync();
  }

  test::CardTree card_;
  std::shared_ptr<const Drive> drive_;
  FakePlayer* front_ = nullptr;
  FakePlayer* rear_ = nullptr;
  std::unique_ptr<Viewer> viewer_;
};

TEST_F(ViewerDriveTest, PlayingStartsInTheRecordingThatHoldsTheMoment) {
  struct Case {
    std::int64_t from_ms;
    std::size_t part;
    std::int64_t time_ms;
  } cases[] = {
      {0, 0, 0},          {59000, 0, 59000},  {60500, 1, 0} /* in the gap: the next start */,
      {61000, 1, 0},      {130000, 2, 9000},  {-5000, 0, 0},
      {151000, 2, 27000} /* at the end: its last seconds */,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from_ms);
    viewer_->PlayDrive(drive_, c.from_ms);
    const ViewerState state = viewer_->Sync();
    ASSERT_EQ(state.drive, drive_);
    EXPECT_EQ(state.drive_part, c.part);
    EXPECT_EQ(state.drive_duration_ms, 151000);
    EXPECT_EQ(state.drive_time_ms, drive_->parts[c.part].offset_ms + c.time_ms);
    EXPECT_EQ(state.current_path, PathOf(c.part));
    for (FakePlayer* player : {front_, rear_}) {
      EXPECT_EQ(player->opened_path, PathOf(c.part));
      EXPECT_EQ(player->GetState(), kStatePlaying);
      EXPECT_EQ(player->time_ms(), c.time_ms);
    }
  }
}

TEST_F(ViewerDriveTest, EachRecordingsEndStartsTheNextUntilTheDriveEnds) {
  viewer_->PlayDrive(drive_, 0);
  front_->PlayTo(0.5f);
  EXPECT_EQ(viewer_->Sync().drive_time_ms, 30000);

  ViewerState state = EndCurrent();
  EXPECT_EQ(state.drive_part, 1u);
  EXPECT_EQ(front_->opened_path, PathOf(1));
  EXPECT_EQ(rear_->opened_path, PathOf(1));
  EXPECT_EQ(front_->time_ms(), 0);
  front_->PlayTo(0.25f);
  EXPECT_EQ(viewer_->Sync().drive_time_ms, 61000 + 15000) << "the gap before the recording counts";

  EndCurrent();
  state = EndCurrent();
  EXPECT_EQ(state.drive_part, 2u) << "after the last recording nothing more opens";
  EXPECT_EQ(front_->Count("Open"), 3);
  EXPECT_TRUE(state.ended);
  EXPECT_EQ(state.drive, drive_);

  // Play again at the drive's end: the drive from its beginning.
  viewer_->PlayPause();
  state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 0u);
  EXPECT_EQ(front_->opened_path, PathOf(0));
}

TEST_F(ViewerDriveTest, ARecordingThatCannotPlayIsSteppedOverWithANote) {
  front_->unopenable.insert(PathOf(1));
  viewer_->PlayDrive(drive_, 0);
  EndCurrent();                          // part 1 fails to open: its advance is asked for at once
  const ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 2u);
  EXPECT_EQ(front_->opened_path, PathOf(2));
  EXPECT_EQ(state.skipped.count, 1);
  EXPECT_EQ(state.skipped.last_name, "Rec_21_05_15_13_01_01.ts");
}

TEST_F(ViewerDriveTest, SeeksGoOnIntoTheNeighbouringRecordings) {
  viewer_->PlayDrive(drive_, 50000);
  // Within the recording: the players seek, nothing opens.
  viewer_->SeekInDrive(20000);
  EXPECT_EQ(front_->Count("Open"), 1);
  EXPECT_EQ(front_->time_ms(), 20000);
  EXPECT_EQ(rear_->time_ms(), 20000);

  // Forward past the end: as far into the next recording as the seek goes beyond this one's (the gap counts).
  front_->SetTime(55000);
  viewer_->SeekBy(10000);
  ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 1u);
  EXPECT_EQ(front_->opened_path, PathOf(1));
  EXPECT_EQ(front_->time_ms(), 4000);
  EXPECT_EQ(rear_->time_ms(), 4000);

  // Back before its start: the recording before, as far before its end as the seek goes before this one.
  front_->SetTime(3000);
  viewer_->SeekBy(-10000);
  state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 0u);
  EXPECT_EQ(front_->time_ms(), 54000);

  // Anywhere in the drive, and into a gap: the next recording's start.
  viewer_->SeekInDrive(125000);
  state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 2u);
  EXPECT_EQ(front_->time_ms(), 4000);
  viewer_->SeekInDrive(60200);
  EXPECT_EQ(viewer_->Sync().drive_part, 1u);
  EXPECT_EQ(front_->time_ms(), 0);
}

TEST_F(ViewerDriveTest, PausedASeekIntoAnotherRecordingShowsItPausedThere) {
  viewer_->PlayDrive(drive_, 0);
  viewer_->PlayPause();
  ASSERT_EQ(front_->GetState(), kStatePaused);
  viewer_->SeekInDrive(61000 + 12000);
  EXPECT_EQ(front_->opened_path, PathOf(1));
  front_->ShowPicture();
  EXPECT_FALSE(viewer_->Sync().placed) << "not before both pictures came";
  rear_->ShowPicture();
  const ViewerState state = viewer_->Sync();
  EXPECT_TRUE(state.placed);
  EXPECT_EQ(state.drive_part, 1u);
  EXPECT_EQ(state.drive_time_ms, 61000 + 12000);
  for (FakePlayer* player : {front_, rear_}) {
    EXPECT_EQ(player->GetState(), kStatePaused);
    EXPECT_EQ(player->time_ms(), 12000);
  }
}

TEST_F(ViewerDriveTest, RateAndMutingCarryIntoTheNextRecording) {
  viewer_->PlayDrive(drive_, 0);
  viewer_->SetRate(2.0f);
  viewer_->Mute();
  front_->rate = rear_->rate = 1.0f;  // as a library player that forgets it with its media
  EndCurrent();
  EXPECT_EQ(front_->opened_path, PathOf(1));
  EXPECT_FLOAT_EQ(front_->rate, 2.0f);
  EXPECT_FLOAT_EQ(rear_->rate, 2.0f);
  EXPECT_EQ(front_->volume, 0);
  EXPECT_TRUE(viewer_->Sync().muted);
}

TEST_F(ViewerDriveTest, NextAndPreviousStayWithinTheDriveAndOpeningARecordingLeavesIt) {
  viewer_->PlayDrive(drive_, 0);
  viewer_->PlayPrevious();
  EXPECT_EQ(viewer_->Sync().drive_part, 0u);
  viewer_->PlayNext();
  viewer_->PlayNext();
  EXPECT_EQ(viewer_->Sync().drive_part, 2u);
  viewer_->PlayNext();
  EXPECT_EQ(viewer_->Sync().drive_part, 2u) << "none after the last";
  viewer_->PlayPrevious();
  EXPECT_EQ(viewer_->Sync().drive_part, 1u);

  const std::string other = card_.Add("Event/Event_21_05_15_14_00_00.ts");
  viewer_->OpenRecording(other, "Event_21_05_15_14_00_00.ts");
  const ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.drive, nullptr);
  EXPECT_EQ(state.drive_time_ms, 0);
  EXPECT_EQ(front_->opened_path, other);
}

}  // namespace
}  // namespace tarvix

namespace tarvix {
namespace {

// The same drive with second players, in which the viewer prepares the recording that follows.
class ViewerPreparedTest : public ViewerDriveTest {
 protected:
  ViewerPreparedTest() {
    auto front = std::make_unique<FakePlayer>();
    auto rear = std::make_unique<FakePlayer>();
    front2_ = front.get();
    rear2_ = rear.get();
    viewer_->SetSecondPlayers(std::move(front), std::move(rear), [this](int index) { shown_.push_back(index); });
  }

  // Both players given show their first pictures, and the viewer acts on it.
  void ShowPictures(FakePlayer* front, FakePlayer* rear) {
    front->ShowPicture();
    rear->ShowPicture();
    viewer_->Sync();
  }

  // The front player reaches the last seconds of its recording, where the following one is prepared.
  void NearTheEnd(FakePlayer* front) {
    front->PlayTo(0.95f);
    viewer_->Sync();
  }

  FakePlayer* front2_ = nullptr;
  FakePlayer* rear2_ = nullptr;
  std::vector<int> shown_;
};

TEST_F(ViewerPreparedTest, TheNextRecordingWaitsAtItsFirstPictureAndPlaysOnAtTheEnd) {
  viewer_->PlayDrive(drive_, 0);
  viewer_->SetRate(2.0f);
  ShowPictures(front_, rear_);
  front_->PlayTo(0.5f);
  viewer_->Sync();
  EXPECT_EQ(front2_->Count("Open"), 0) << "nothing is prepared before the last seconds";
  NearTheEnd(front_);
  for (FakePlayer* player : {front2_, rear2_}) {
    EXPECT_EQ(player->opened_path, PathOf(1));
    EXPECT_EQ(player->GetState(), kStatePlaying) << "started, to show its first picture";
    EXPECT_FLOAT_EQ(player->rate, 2.0f);
  }
  ShowPictures(front2_, rear2_);
  EXPECT_EQ(front2_->GetState(), kStatePaused);
  EXPECT_EQ(rear2_->GetState(), kStatePaused);
  viewer_->Mute();
  EXPECT_EQ(front2_->volume, 0) << "the prepared recording is as quiet as the current one";

  // At the end the prepared players play at once, on the player's thread, and their windows show.
  front_->PlayTo(0.99f);
  front_->ReachEnd();
  EXPECT_EQ(front2_->GetState(), kStatePlaying);
  EXPECT_EQ(rear2_->GetState(), kStatePlaying);
  EXPECT_EQ(shown_, std::vector<int>{1});

  ViewerState state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 1u);
  EXPECT_EQ(state.current_path, PathOf(1));
  EXPECT_EQ(state.telemetry_status, TelemetryStatus::kLoading);
  EXPECT_EQ(front2_->Count("Open"), 1) << "not opened again";
  front2_->PlayTo(0.5f);
  EXPECT_EQ(viewer_->Sync().drive_time_ms, 61000 + 30000) << "the state follows the players now shown";
  EXPECT_EQ(&viewer_->Front(), &viewer_->Channel(0)) << "callers keep one player per channel";
  EXPECT_FLOAT_EQ(viewer_->Front().GetPosition(), 0.5f);

  // The first players, done, prepare the recording after it near its end.
  EXPECT_EQ(front_->GetState(), kStateStopped);
  NearTheEnd(front2_);
  EXPECT_EQ(front_->opened_path, PathOf(2));
  EXPECT_EQ(rear_->opened_path, PathOf(2));
  ShowPictures(front_, rear_);
  front2_->ReachEnd();
  state = viewer_->Sync();
  EXPECT_EQ(state.drive_part, 2u);
  EXPECT_EQ(shown_, (std::vector<int>{1, 0}));
  EXPECT_EQ(front_->GetState(), kStatePlaying);
}

TEST_F(ViewerPreparedTest, WithoutAPreparedPictureTheNextRecordingOpensAsBefore) {
  viewer_->PlayDrive(drive_, 0);
  ShowPictures(front_, rear_);
  NearTheEnd(front_);
  front2_->ShowPicture();  // the rear one has not shown its picture yet
  front_->PlayTo(0.99f);
  front_->ReachEnd();
  const ViewerState state = viewer_->Sync();
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(state.drive_part, 1u);
  EXPECT_EQ(front_->opened_path, PathOf(1)) << "opened in the players shown";
  EXPECT_EQ(front_->GetState(), kStatePlaying);
  EXPECT_EQ(front2_->GetState(), kStateStopped) << "the preparation was dropped";
}

TEST_F(ViewerPreparedTest, AListPlayingOnUsesThePreparedRecordingToo) {
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) paths.push_back(card_.Add("Event/Event_21_05_15_13_0" + std::to_string(i) + "_00.ts"));
  viewer_->Recordings().SetCardRoot(card_.root());
  viewer_->ShowEvent();
  ShowPictures(front_, rear_);
  NearTheEnd(front_);
  EXPECT_EQ(front2_->opened_path, paths[1]);
  ShowPictures(front2_, rear2_);
  front_->PlayTo(0.99f);
  front_->ReachEnd();
  const ViewerState state = viewer_->Sync();
  EXPECT_EQ(shown_, std::vector<int>{1});
  NearTheEnd(front2_);
  EXPECT_EQ(state.current_name, "Event_21_05_15_13_01_00.ts");
  EXPECT_EQ(state.list_selection, "Event_21_05_15_13_01_00.ts");
  EXPECT_EQ(front_->opened_path, paths[2]) << "and the one after it is prepared";
}

}  // namespace
}  // namespace tarvix
