// A card's drives read from its files: where the next recording starts only a little more than a minute after a
// recording's start (a camera whose names run late), the recording's size shows it lasts long enough and its file
// is not read; where that is not shown, the length is read and decides.
#include "drive/card_drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recording_kit/drive_card.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

TEST(CardDrives, NamesALittleLateJoinByTheRecordingsSizeAndAReadLengthSplitsWhereItMust) {
  test::TempDir dir;
  const std::string card = (dir.path() / "CARD").string();
  kit::DriveCardOptions options;
  options.recording_seconds = 20;
  kit::CardDrive late;  // each next one starts 61 s after the one before: 1 s later than joining whatever
  late.recordings = 3;
  late.gaps = {41, 41};
  kit::CardDrive next;  // starts 81 s after the last one's start: 61 s after its end, too late to join
  next.recordings = 2;
  options.seconds_between_drives = 61;
  options.drives = {late, next};
  std::string error;
  ASSERT_TRUE(kit::MakeDriveCard(card, options, &error)) << error;
  kit::DriveCardTruth truth;
  ASSERT_TRUE(kit::ReadDriveCardTruth(card, &truth));

  const DriveGrouping grouping = ReadCardDrives(card);
  ASSERT_EQ(grouping.drives.size(), truth.drives.size());
  for (std::size_t d = 0; d < truth.drives.size(); ++d) {
    ASSERT_EQ(grouping.drives[d].parts.size(), truth.drives[d].paths.size()) << d;
    for (std::size_t p = 0; p < truth.drives[d].paths.size(); ++p)
      EXPECT_EQ(fs::relative(grouping.drives[d].parts[p].path, card).string(), truth.drives[d].paths[p]);
  }
  const Drive& first = grouping.drives[0];
  // Joined by their size, not read: they last until the next one starts, as any length grouping did not read.
  EXPECT_FALSE(first.parts[0].length_known);
  EXPECT_FALSE(first.parts[1].length_known);
  EXPECT_EQ(first.parts[0].length_ms, 61000);
  // The drive's end was read: that length decided the split.
  EXPECT_TRUE(first.parts[2].length_known);
  EXPECT_NEAR(first.parts[2].length_ms, 20000, 300);
  EXPECT_TRUE(grouping.unreadable.empty());
}

}  // namespace
}  // namespace tarvix
