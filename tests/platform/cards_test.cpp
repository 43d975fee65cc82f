/*
 * Checks which mounted drives are listed as memory cards, using a fake sysfs and mount table in
 * place of the machine's own. The tests add disks or raw mount lines to the fake, then pass its
 * system() to EnumerateCards or RemovableMounts and compare the results with the mount roots the
 * fake created. The later tests need no fake: they feed the list lookup, the octal decoding and
 * the mount point search directly with fixed values.
 */
#include "platform/cards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/fake_card_system.h"
#include "platform/mount_table.h"
#include "settings/location_state.h"

namespace tarvix {
namespace {

using test::Bus;
using test::FakeCardSystem;
using test::FakeDisk;

// GoogleTest builds a new fixture for every test and every parameter, so disks added in one case
// never show up in another.
class CardsTest : public ::testing::Test {
 protected:
  FakeCardSystem fake;
};

struct CardCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores,
  // and must differ from case to case.
  const char* what;
  std::vector<std::pair<FakeDisk, std::string>> disks;  // disk and mount label, in mount order
  std::vector<std::string> card_labels;                 // expected cards, in list order
};

class CardEnumeration : public CardsTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardEnumeration, ListsMountedCardsOfEveryCardReaderInRootOrder) {
  const CardCase& c = GetParam();
  // Disks are mounted in the order the case lists them, which may differ from the order expected
  // back.
  for (const auto& [disk, label] : c.disks) fake.AddMountedDisk(disk, label);
  std::vector<std::string> expected;
  for (const std::string& label : c.card_labels) expected.push_back((fake.temp().path() / "media" / label).string());

  EXPECT_EQ(EnumerateCards(fake.system()), expected);
}

// The values after the bus say whether the drive reports itself removable and whether it has a
// partition table. With a table the mounted device is a partition such as /dev/sdb1; without one
// it is the whole disk.
const FakeDisk kUsbCard{"sdb", Bus::Usb, true, true};
// A card in a laptop's PCI SD slot: the MMC block driver reports it fixed.
const FakeDisk kSlotCard{"mmcblk0", Bus::Mmc, false, true};
const FakeDisk kNvmeDisk{"nvme0n1", Bus::Nvme, false, true};

// The removable flag decides for USB: a fixed USB disk is no card. In an MMC slot the flag does
// not matter, and a fifth value of "MMC" marks built-in storage, which is left out although its
// name, bus and flag are those of the slot card.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardEnumeration,
    ::testing::Values(
        CardCase{"none", {}, {}},
        CardCase{"usb_card", {{kUsbCard, "CARD"}}, {"CARD"}},
        CardCase{"usb_card_without_partition_table", {{{"sdb", Bus::Usb, true, false}, "CARD"}}, {"CARD"}},
        CardCase{"label_with_space", {{kUsbCard, "NO NAME"}}, {"NO NAME"}},
        CardCase{"sd_slot_card_reported_fixed", {{kSlotCard, "SDCARD"}}, {"SDCARD"}},
        CardCase{"sd_slot_card_reported_removable", {{{"mmcblk0", Bus::Mmc, true, true}, "SDCARD"}}, {"SDCARD"}},
        CardCase{"sd_slot_card_without_partition_table", {{{"mmcblk0", Bus::Mmc, false, false}, "SDCARD"}},
                 {"SDCARD"}},
        CardCase{"built_in_emmc_storage", {{{"mmcblk0", Bus::Mmc, false, true, "MMC"}, "EMMC"}}, {}},
        CardCase{"sd_slot_and_usb_reader", {{kUsbCard, "USB"}, {kSlotCard, "SLOT"}}, {"SLOT", "USB"}},
        CardCase{"fixed_usb_disk", {{{"sdc", Bus::Usb, false, true}, "BACKUP"}}, {}},
        CardCase{"fixed_sata_disk", {{{"sda", Bus::Sata, false, true}, "DATA"}}, {}},
        CardCase{"fixed_nvme_disk", {{kNvmeDisk, "DATA"}}, {}},
        CardCase{"two_cards_listed_by_root_not_by_mount_order",
                 {{{"sdc", Bus::Usb, true, true}, "ZCARD"}, {{"sdb", Bus::Usb, true, true}, "ACARD"}},
                 {"ACARD", "ZCARD"}},
        CardCase{"cards_among_other_drives",
                 {{{"sda", Bus::Sata, false, true}, "DATA"},
                  {kNvmeDisk, "HOME"},
                  {{"mmcblk0", Bus::Mmc, false, true}, "SDCARD"},
                  {{"mmcblk1", Bus::Mmc, false, true, "MMC"}, "EMMC"},
                  {{"sdd", Bus::Usb, true, true}, "CAM"},
                  {{"sdc", Bus::Usb, false, true}, "BACKUP"}},
                 {"CAM", "SDCARD"}}),
    [](const auto& info) { return std::string(info.param.what); });

// A later search that finds nothing must not clear the flag: false, true, false ends as true.
TEST(CardDetectedFlag, StaysSetOnceACardWasSeen) {
  LocationState location;
  NoteCardsFound(location, false);
  EXPECT_FALSE(location.card_detected);
  NoteCardsFound(location, true);
  NoteCardsFound(location, false);
  EXPECT_TRUE(location.card_detected);
}

// Labels begin with A to D so that the expected order by root is plain, while the slot card is
// mounted before the USB card to show that mount order plays no part.
TEST_F(CardsTest, RemovableMountsCarryDevicesAndCardReader) {
  const std::string slot = fake.AddMountedDisk(kSlotCard, "B SLOT");
  const std::string card = fake.AddMountedDisk(kUsbCard, "A CARD");
  const std::string whole = fake.AddMountedDisk({"sdc", Bus::Usb, true, false}, "C WHOLE");
  // A removable drive that is no card reader (a drive bay on the SATA bus) is removable all the same.
  const std::string bay = fake.AddMountedDisk({"sdd", Bus::Sata, true, true}, "D BAY");
  fake.AddMountedDisk({"sda", Bus::Sata, false, true}, "DATA");
  fake.AddMountedDisk(kNvmeDisk, "HOME");

  const auto mounts = RemovableMounts(fake.system());
  ASSERT_EQ(mounts.size(), 4u);
  // Each row holds the root, the mounted device, the disk it belongs to and the reader. An MMC
  // partition puts a "p" before its number, so mmcblk0p1 belongs to mmcblk0, while sdb1 belongs to
  // sdb. A disk without a partition table is its own device.
  const std::tuple<std::string, const char*, const char*, CardReader> expected[] = {
      {card, "/dev/sdb1", "/dev/sdb", CardReader::Usb},
      {slot, "/dev/mmcblk0p1", "/dev/mmcblk0", CardReader::SdSlot},
      {whole, "/dev/sdc", "/dev/sdc", CardReader::Usb},
      {bay, "/dev/sdd1", "/dev/sdd", CardReader::None},
  };
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const auto& [root, device, disk, reader] = expected[i];
    EXPECT_EQ(mounts[i].root, root);
    EXPECT_EQ(mounts[i].device, device);
    EXPECT_EQ(mounts[i].disk, disk);
    EXPECT_EQ(mounts[i].reader, reader) << root;
  }
  // The drive bay is missing here although it is among the removable mounts: its reader is None,
  // and a card needs a card reader.
  EXPECT_EQ(EnumerateCards(fake.system()), (std::vector<std::string>{card, slot, whole}));
}

TEST_F(CardsTest, DeviceMountedTwiceIsOneCardAndSubFolderBindsDoNotCount) {
  const std::string card = fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "CARD");
  fake.MountAgain((fake.temp().path() / "zz-second").string());
  // This mount shows only the folder /Event of the device. Its path sorts ahead of media/CARD, so
  // it would come first in the list if it counted.
  fake.MountAgain((fake.temp().path() / "a-bind").string(), "/Event");
  EXPECT_EQ(EnumerateCards(fake.system()), std::vector<std::string>{card});
}

TEST_F(CardsTest, UnreadableOrBrokenSystemFilesGiveNoCards) {
  fake.AddMountLine("garbage");
  // The third field should be the device number as major:minor, so this line has the right shape
  // but cannot be matched to a device.
  fake.AddMountLine("1 2 notnumbers / /x rw - vfat /dev/x rw");
  fake.AddMountLine("1 2 8:999 / /nowhere rw - vfat /dev/sdz1 rw");  // no such device in sysfs
  EXPECT_TRUE(EnumerateCards(fake.system()).empty());

  // Neither path exists, and the result is an empty list rather than an exception.
  CardSystem missing;
  missing.sysfs = "/nonexistent/sys";
  missing.mountinfo = "/nonexistent/mountinfo";
  EXPECT_TRUE(EnumerateCards(missing).empty());
}

// An index equal to the list's size is already out of range and gives no value, as does any index
// into an empty list.
TEST(CardList, GetEntryIndexesTheList) {
  const std::vector<std::string> cards = {"/media/u/E", "/media/u/G"};
  EXPECT_EQ(GetEntry(cards, 0), "/media/u/E");
  EXPECT_EQ(GetEntry(cards, 1), "/media/u/G");
  EXPECT_EQ(GetEntry(cards, 2), std::nullopt);
  EXPECT_EQ(GetEntry({}, 0), std::nullopt);
}

TEST(MountTable, DecodesTheKernelsOctalEscapes) {
  // An escape is a backslash and three octal digits: \040 is 32, a space, and \134 is 92, the
  // backslash itself. Three escapes in a row can form one UTF-8 character. Anything short of three
  // octal digits, such as \04 at the end or \08, stays as written.
  const std::pair<const char*, const char*> cases[] = {
      {"/media/u/NO\\040NAME", "/media/u/NO NAME"},
      {"a\\011b\\012c\\134d", "a\tb\nc\\d"},
      {"/media/u/\\355\\225\\234", "/media/u/\xed\x95\x9c"},
      {"trailing\\04", "trailing\\04"},
      {"not\\08octal", "not\\08octal"},
      {"\\", "\\"},
  };
  for (const auto& [field, decoded] : cases) EXPECT_EQ(DecodeMountField(field), decoded) << field;
}

TEST(MountTable, MountPointOfIsTheLongestMountHoldingThePath) {
  // The entries are deliberately not sorted by length, so neither the first nor the last match
  // would do. /media/u/CARD2x/a begins with the text of both card mounts, but a match must end at
  // a path separator, which leaves /media.
  std::vector<MountEntry> mounts(4);
  mounts[0].mount_point = "/";
  mounts[1].mount_point = "/media/u/CARD";
  mounts[2].mount_point = "/media/u/CARD2";
  mounts[3].mount_point = "/media";
  EXPECT_EQ(MountPointOf("/media/u/CARD/Rec/2015", mounts), "/media/u/CARD");
  EXPECT_EQ(MountPointOf("/media/u/CARD", mounts), "/media/u/CARD");
  EXPECT_EQ(MountPointOf("/media/u/CARD2x/a", mounts), "/media");
  EXPECT_EQ(MountPointOf("/home/u", mounts), "/");
  EXPECT_EQ(MountPointOf("/home/u", {}), "");
}

}  // namespace
}  // namespace tarvix
