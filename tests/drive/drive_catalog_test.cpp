// The card's drives as the windows share them: grouped and measured in the background on a maker's card, with
// the catalog moving on cleanly when the card changes.
#include "drive/drive_catalog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

#include "recording_kit/drive_card.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Waits (without a time limit of its own: ctest's is the bound) until the catalog's contents satisfy `done`.
template <typename Done>
std::shared_ptr<const DriveCatalog::Contents> WaitFor(DriveCatalog& catalog, Done done) {
  // Held from before each look at the contents until the wait releases it. A change that arrives
  // in between blocks in the listener, so its notification cannot fall between the check and the
  // wait. The 50 ms limit makes the loop look again even without a notification.
  std::mutex mutex;
  std::condition_variable changed;
  const int token = catalog.Listen([&] {
    std::lock_guard<std::mutex> lock(mutex);
    changed.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  std::shared_ptr<const DriveCatalog::Contents> contents;
  while (!done(*(contents = catalog.Get()))) changed.wait_for(lock, std::chrono::milliseconds(50));
  // A listener call may be waiting for this mutex. Released first, so that the call can finish
  // even if StopListening should wait for it.
  lock.unlock();
  catalog.StopListening(token);
  return contents;
}

bool AllMeasured(const DriveCatalog::Contents& contents) {
  // Before grouping, the list of drives may be empty, and the loop below would take that for
  // measured. A grouped card without drives does count as measured.
  if (!contents.grouped) return false;
  for (const auto& entry : contents.drives)
    if (!entry.figures) return false;
  return true;
}

// Makes a card of two drives and reads back what is true of it, for the tests to compare with. The
// gaps within the first drive stay under a minute, so its recordings join. The second has two
// recordings, so that one can be removed and a drive still remains. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::string MakeCard(const fs::path& folder, int first_drive_recordings, kit::DriveCardTruth* truth) {
  kit::DriveCardOptions options;
  kit::CardDrive first;
  first.recordings = first_drive_recordings;
  first.gaps = {0, 20};
  first.camera_events = {70};
  kit::CardDrive second;
  second.recordings = 2;
  options.drives = {first, second};
  std::string error;
  EXPECT_TRUE(kit::MakeDriveCard(folder.string(), options, &error)) << error;
  EXPECT_TRUE(kit::ReadDriveCardTruth(folder.string(), truth));
  return folder.string();
}

TEST(DriveCatalog, GroupsThenMeasuresEveryDriveOfTheCard) {
  TempDir dir;
  kit::DriveCardTruth truth;
  const std::string card = MakeCard(dir.path() / "CARD", 3, &truth);
  DriveCatalog catalog;
  std::mutex tracks_mutex;
  std::set<std::string> tracked;  // first recordings of the drives whose track was handed over
  // Set before Use, so that no drive can be measured before the listener is there to see its
  // track.
  catalog.SetTrackListener([&](const Drive& drive, const std::vector<DriveSample>& track) {
    EXPECT_FALSE(track.empty());
    // Measuring runs in the background, so the listener is not called on the test's own thread.
    std::lock_guard<std::mutex> lock(tracks_mutex);
    tracked.insert(drive.parts.front().path);
  });
  catalog.Use(card, true);
  const auto contents = WaitFor(catalog, AllMeasured);

  EXPECT_EQ(contents->card_root, card);
  ASSERT_EQ(contents->drives.size(), truth.drives.size());
  for (std::size_t d = 0; d < truth.drives.size(); ++d) {
    SCOPED_TRACE(d);
    const DriveCatalog::Entry& entry = contents->drives[d];
    ASSERT_EQ(entry.drive->parts.size(), truth.drives[d].paths.size());
    for (std::size_t p = 0; p < entry.drive->parts.size(); ++p) {
      EXPECT_EQ(fs::relative(entry.drive->parts[p].path, card).string(), truth.drives[d].paths[p]);
      // Measuring read every length, so playing and the graphs place the recordings exactly.
      EXPECT_TRUE(entry.drive->parts[p].length_known);
    }
    // Two percent plus 10 m: a drive of 5 km may be off by 0.11 km. The fixed part keeps the
    // tolerance from shrinking to almost nothing on a very short drive.
    EXPECT_NEAR(entry.figures->distance_km, truth.drives[d].distance_km, 0.02 * truth.drives[d].distance_km + 0.01);
    // Stops the test here when there is no top speed, since the next line dereferences it.
    ASSERT_TRUE(entry.figures->top_kmh);
    EXPECT_NEAR(*entry.figures->top_kmh, truth.drives[d].top_kmh, 0.1);
    // Relies on a drive's track being handed over before its figures appear in the contents.
    EXPECT_EQ(tracked.count(entry.drive->parts.front().path), 1u);
  }
  // The one camera event that MakeCard puts on the first drive.
  EXPECT_EQ(contents->drives[0].drive->events.size(), 1u);
  EXPECT_EQ(contents->IndexOf(*contents->drives[1].drive), std::optional<std::size_t>(1));
}

TEST(DriveCatalog, AnotherCardReplacesTheOneBeingMeasuredAndNothingOfItComesBack) {
  TempDir dir;
  kit::DriveCardTruth long_truth, short_truth;
  const std::string long_card = MakeCard(dir.path() / "LONG", 12, &long_truth);
  const std::string short_card = MakeCard(dir.path() / "SHORT", 1, &short_truth);
  DriveCatalog catalog;
  catalog.Use(long_card, true);
  // Waits for the grouping only, so that the switch can come while the twelve recordings of the
  // first drive are still being measured.
  WaitFor(catalog, [](const DriveCatalog::Contents& c) { return c.grouped; });
  catalog.Use(short_card, true);
  // From here on only the new card is seen, first ungrouped, then grouped and measured.
  const std::uint64_t switched_at = catalog.Get()->revision;
  // Listening starts after the switch, so a root other than the short card's in this list would be
  // something left over from the long card.
  std::mutex mutex;
  std::vector<std::string> roots_seen;
  const int token = catalog.Listen([&] {
    std::lock_guard<std::mutex> lock(mutex);
    roots_seen.push_back(catalog.Get()->card_root);
  });
  const auto contents = WaitFor(catalog, AllMeasured);
  // Ends the collecting before the loop below goes through the roots, which it does without the
  // mutex.
  catalog.StopListening(token);
  EXPECT_GT(contents->revision, switched_at);
  EXPECT_EQ(contents->card_root, short_card);
  ASSERT_EQ(contents->drives.size(), short_truth.drives.size());
  // One recording, where the long card's first drive has twelve: the drives belong to the new
  // card, not just its root.
  EXPECT_EQ(contents->drives[0].drive->parts.size(), 1u);
  for (const std::string& root : roots_seen) EXPECT_EQ(root, short_card);

  // No waiting here: with an empty root the contents must be empty as soon as Use returns.
  catalog.Use("", true);
  EXPECT_TRUE(catalog.Get()->drives.empty());
}

TEST(DriveCatalog, GroupingAgainKeepsTheFiguresOfDrivesThatStayedTheSame) {
  TempDir dir;
  kit::DriveCardTruth truth;
  const std::string card = MakeCard(dir.path() / "CARD", 2, &truth);
  DriveCatalog catalog;
  catalog.Use(card, true);
  // Holding this pointer keeps the first contents alive for the comparisons below, after the
  // catalog has moved on to newer ones.
  const auto measured = WaitFor(catalog, AllMeasured);
  // The second drive's last recording goes: that drive changed, the first did not.
  const fs::path gone = fs::path(card) / truth.drives[1].paths.back();
  // Also fails when the path did not exist; without a file really gone, the second grouping would
  // find nothing changed.
  ASSERT_TRUE(fs::remove(gone));
  std::mutex mutex;
  std::vector<std::string> measured_again;
  // Set only after the first measuring is over, so that the list holds just what the second round
  // reads.
  catalog.SetTrackListener([&](const Drive& drive, const std::vector<DriveSample>&) {
    std::lock_guard<std::mutex> lock(mutex);
    measured_again.push_back(drive.parts.front().path);
  });
  catalog.Use(card, false, true);
  // The old contents are already measured in full, so AllMeasured alone could return them at once.
  // The higher revision makes sure that the result comes from after the second Use.
  const auto regrouped = WaitFor(catalog, [&](const DriveCatalog::Contents& c) {
    return c.revision > measured->revision && AllMeasured(c);
  });
  ASSERT_EQ(regrouped->drives.size(), 2u);
  // Compared exactly, without a tolerance, because kept figures are the same numbers.
  EXPECT_EQ(regrouped->drives[0].figures->distance_km, measured->drives[0].figures->distance_km);
  EXPECT_EQ(regrouped->drives[1].drive->parts.size(), 1u);
  // One of the drive's two recordings is gone, so its distance must shrink; an equal one would be
  // the old figure carried over.
  EXPECT_LT(regrouped->drives[1].figures->distance_km, measured->drives[1].figures->distance_km);
  // Only the drive that changed was read again.
  EXPECT_EQ(measured_again, std::vector<std::string>{regrouped->drives[1].drive->parts.front().path});
}

}  // namespace
}  // namespace tarvix
