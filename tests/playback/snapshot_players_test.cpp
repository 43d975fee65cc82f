// The capture command on two real players of a recording from the recording maker.
#include <gtest/gtest.h>

#include <filesystem>

#include "playback/player_test_kit.h"
#include "playback/snapshot_capture.h"
#include "playback/vlc_wrapper.h"
#include "playback/x_test_window.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tarvix {
namespace {

using test::WaitUntil;

// Upper limit for each wait below, not a fixed delay: WaitUntil returns as soon as its condition
// holds.
constexpr auto kWait = 30s;
constexpr unsigned kVideoWidth = 320, kVideoHeight = 180;
// Snapshot names drop the last four characters, here "0.ts", so the pictures start with
// "Event_24_01_01_12_00_0" and then take "_0001.PNG" and so on.
constexpr const char* kName = "Event_24_01_01_12_00_00.ts";

// A failed outcome is reported without ending the test, and its name is still returned for the
// caller to compare.
std::vector<std::string> FileNames(const std::vector<SnapshotOutcome>& outcomes) {
  std::vector<std::string> names;
  for (const auto& outcome : outcomes) {
    EXPECT_EQ(outcome.failure, "") << outcome.path;
    names.push_back(fs::path(outcome.path).filename());
  }
  return names;
}

TEST(SnapshotPlayers, OnePressSavesEachPlayersPictureUnderTheNextNumbers) {
  test::XTestWindow front_window(kVideoWidth, kVideoHeight), rear_window(kVideoWidth, kVideoHeight);
  ASSERT_TRUE(front_window.IsOpen()) << "no X display";
  test::TempDir dir;
  const fs::path recording = test::MakeTestRecording(dir, kName, {});
  const fs::path folder = dir.path() / "Capture";
  fs::create_directory(folder);

  VLCWrapper front(0), rear(1);
  front.SetXWindow(front_window.Id());
  rear.SetXWindow(rear_window.Id());
  ASSERT_TRUE(front.Open(recording.string(), kName));
  ASSERT_TRUE(rear.Open(recording.string(), kName));
  front.Play();
  rear.Play();
  // At half speed the recording lasts twice as long, leaving more time for the presses before it
  // ends.
  front.SetRate(0.5f);
  rear.SetRate(0.5f);
  ASSERT_TRUE(WaitUntil([&] { return front.GetPosition() >= 0.4f && rear.GetPosition() >= 0.4f; }, kWait));
  // Both have a picture to save (a slow machine may drop the first ones).
  const fs::path probe = dir.path() / "probe.png";
  // The probe lies outside the capture folder, so it takes none of the numbers expected there.
  ASSERT_TRUE(WaitUntil([&] { return front.TakeSnapshot(probe.string(), 0, 0); }, kWait));
  ASSERT_TRUE(WaitUntil([&] { return rear.TakeSnapshot(probe.string(), 0, 0); }, kWait));
  rear.Pause();
  ASSERT_TRUE(WaitUntil([&] { return rear.GetState() == kStatePaused; }, kWait));

  // The folder is put straight in front of the file name, so it must end with a slash.
  const std::string capture_folder = folder.string() + "/";
  EXPECT_EQ(FileNames(CaptureSnapshots({&front, &rear}, capture_folder, kName)),
            (std::vector<std::string>{"Event_24_01_01_12_00_0_0001.PNG", "Event_24_01_01_12_00_0_0002.PNG"}));
  const test::Rgb front_colour = test::MeanColour(folder / "Event_24_01_01_12_00_0_0001.PNG");
  const test::Rgb rear_colour = test::MeanColour(folder / "Event_24_01_01_12_00_0_0002.PNG");
  // An unreadable picture gives -1 for each colour and fails here too, since -1 is not above 49.
  EXPECT_GT(front_colour.r, front_colour.b + 50) << "the front camera is reddish";
  EXPECT_GT(rear_colour.b, rear_colour.r + 50) << "the rear camera is bluish";
  EXPECT_EQ(test::ReadPngSize(folder / "Event_24_01_01_12_00_0_0001.PNG").width, kVideoWidth);
  // The playing player plays on; the paused one stays paused.
  EXPECT_TRUE(WaitUntil([&] { return front.GetState() == kStatePlaying; }, kWait));
  EXPECT_EQ(rear.GetState(), kStatePaused);

  // Numbers 1 and 2 are now taken on the disk, so this press goes on with 3 and 4.
  EXPECT_EQ(FileNames(CaptureSnapshots({&front, &rear}, capture_folder, kName)),
            (std::vector<std::string>{"Event_24_01_01_12_00_0_0003.PNG", "Event_24_01_01_12_00_0_0004.PNG"}));
  front.Stop();
  rear.Stop();
  // A stopped player yields no outcome at all, not one with a failure.
  EXPECT_TRUE(CaptureSnapshots({&front, &rear}, capture_folder, kName).empty()) << "stopped players are skipped";
}

}  // namespace
}  // namespace tarvix
