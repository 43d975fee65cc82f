/*
 * Checks how the root folder of a memory card is found, against a fake system of mounted disks and
 * a scripted folder browser. Detection counts the removable drives: none gives an empty root, one
 * is taken silently, and several bring up the browser. A picked folder is then turned into a root,
 * which is the mount point on a removable drive and the folder itself elsewhere. The outcome is
 * returned and also kept in the location state, which a later cancelled browse falls back on. Two
 * further searches go by folders instead: one recognises a card by its layout, the other looks for
 * a drive holding a given folder.
 */
#include "library/card_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake_card_system.h"
#include "settings/location_state.h"

namespace tarvix {
namespace {

using test::Bus;
using test::FakeCardSystem;

class CardDiscoveryTest : public ::testing::Test {
 protected:
  // A browser that records that it was shown and answers with the given folder.
  FolderBrowser Answer(std::optional<std::string> folder) {
    // The answer is copied into the function, but the count goes to the fixture through this, so
    // the browser must not outlive the test.
    return [this, folder] {
      ++browser_shown;
      return folder;
    };
  }
  FakeCardSystem fake;
  LocationState location;
  int browser_shown = 0;
};

TEST_F(CardDiscoveryTest, NoCardLeavesTheRootEmptyWithoutAsking) {
  fake.AddMountedDisk({"sdc", Bus::Usb, false, true}, "BACKUP");  // a fixed USB disk is no card
  // The browser would answer "/somewhere", so a needless question would show in the result as well
  // as in the count.
  EXPECT_EQ(DetectCardRoot(Answer("/somewhere"), location, fake.system()), "");
  EXPECT_EQ(browser_shown, 0);
  EXPECT_EQ(location.card_root, "");
  EXPECT_FALSE(location.card_detected);
}

TEST_F(CardDiscoveryTest, OneCardIsTakenWithoutAsking) {
  const std::string card = fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "CARD");
  EXPECT_EQ(DetectCardRoot(Answer("/somewhere"), location, fake.system()), card);
  EXPECT_EQ(browser_shown, 0);
  EXPECT_EQ(location.card_root, card);
  EXPECT_TRUE(location.card_detected);
  // folder_chosen tells a root the user picked from one that was detected; here card_detected
  // alone is set.
  EXPECT_FALSE(location.folder_chosen);
}

TEST_F(CardDiscoveryTest, SeveralCardsAskAndTakeTheRootOfThePickedFolder) {
  fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "E CARD");
  const std::string second = fake.AddMountedDisk({"sdc", Bus::Usb, true, true}, "F CARD");
  std::filesystem::create_directories(second + "/Event/old");
  // The pick lies two levels down, in Event/old, yet the mount point is returned, and
  // chosen_folder holds that root too, not the folder picked.
  EXPECT_EQ(DetectCardRoot(Answer(second + "/Event/old"), location, fake.system()), second);
  EXPECT_EQ(browser_shown, 1);
  EXPECT_EQ(location.card_root, second);
  EXPECT_EQ(location.chosen_folder, second);
  EXPECT_TRUE(location.folder_chosen);
}

// A copy of a card on a fixed disk is picked as it is; before, the disk's mount point (often "/") became the card.
TEST_F(CardDiscoveryTest, AFolderOffRemovableDrivesIsTheCardRootItself) {
  // Two removable cards are needed to get the question at all; with one, the browser's answer
  // would never be used.
  fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "E CARD");
  fake.AddMountedDisk({"sdc", Bus::Usb, true, true}, "F CARD");
  const std::string fixed = fake.AddMountedDisk({"sda", Bus::Sata, false, true}, "DATA");
  const std::string copy = fixed + "/card copy";
  std::filesystem::create_directories(copy + "/Event");
  // The trailing slash of the answer is dropped, so the root compares equal to the plain path.
  EXPECT_EQ(DetectCardRoot(Answer(copy + "/"), location, fake.system()), copy);
  EXPECT_EQ(location.card_root, copy);
  EXPECT_EQ(location.chosen_folder, copy);
  EXPECT_TRUE(location.folder_chosen);

  // A folder on the system disk, which the mount table mounts on "/".
  const std::string on_system_disk = (fake.temp().path() / "home/u/cards").string();
  std::filesystem::create_directories(on_system_disk);
  EXPECT_EQ(BrowseForCardRoot(Answer(on_system_disk), location, fake.system()), on_system_disk);
  EXPECT_EQ(CardRootOfFolder("/", fake.system()), "/");  // picked as such
  EXPECT_EQ(CardRootOfFolder("", fake.system()), "");
}

// A card copied to the disk is found by its layout from any of its folders a user would pick.
TEST_F(CardDiscoveryTest, TheCardOfAFolderIsFoundByTheCamerasLayout) {
  const std::filesystem::path copy = fake.temp().path() / "home/u/card copy";
  for (const char* folder : {"Rec/20150521_001", "Event", "Parking"}) std::filesystem::create_directories(copy / folder);
  const std::filesystem::path only_events = fake.temp().path() / "home/u/events only";
  std::filesystem::create_directories(only_events / "Event");
  const std::filesystem::path plain = fake.temp().path() / "home/u/videos";
  std::filesystem::create_directories(plain / "Trip");
  struct Case {
    std::filesystem::path folder;
    std::filesystem::path card;  // empty: no card
  };
  // The search climbs as far as the layout needs: from Event one level, from Rec/20150521_001 two.
  // A single camera folder is enough to make a card, as in the tree with Event alone, while Trip
  // and its parent give nothing.
  const Case cases[] = {
      {copy, copy},
      {copy.string() + "/", copy},
      {copy / "Event", copy},
      {copy / "Parking", copy},
      {copy / "Rec", copy},
      {copy / "Rec/20150521_001", copy},
      {only_events, only_events},
      {only_events / "Event", only_events},
      {plain, {}},
      {plain / "Trip", {}},
      {fake.temp().path() / "missing", {}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CardRootOfLayoutFolder(c.folder.string()), c.card.string()) << c.folder;
}

TEST_F(CardDiscoveryTest, CancellingTheBrowserKeepsWhatWasChosenBefore) {
  fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "E");
  fake.AddMountedDisk({"sdc", Bus::Usb, true, true}, "F");
  EXPECT_EQ(DetectCardRoot(Answer(std::nullopt), location, fake.system()), "");
  EXPECT_FALSE(location.folder_chosen);

  location.chosen_folder = "/media/u/OLD";
  // With a folder chosen earlier, a cancelled browse returns it instead of an empty root. The
  // count of 2 is one question from the detection above and one from this call.
  EXPECT_EQ(BrowseForCardRoot(Answer(std::nullopt), location, fake.system()), "/media/u/OLD");
  EXPECT_EQ(browser_shown, 2);
}

TEST_F(CardDiscoveryTest, ChooseCardRootCases) {
  const auto choose = [] { return std::string("/picked"); };
  EXPECT_EQ(ChooseCardRoot({}, choose), "");
  EXPECT_EQ(ChooseCardRoot({"/a"}, choose), "/a");
  EXPECT_EQ(ChooseCardRoot({"/a", "/b"}, choose), "/picked");
}

TEST_F(CardDiscoveryTest, FindDriveWithFolderTakesTheFirstRemovableDriveHoldingIt) {
  const std::string fixed = fake.AddMountedDisk({"sda", Bus::Sata, false, true}, "A FIXED");
  const std::string sd = fake.AddMountedDisk({"mmcblk0", Bus::Mmc, true, true}, "B SD");
  const std::string card = fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "C CARD");
  std::filesystem::create_directories(fixed + "/Camera/normal");
  std::filesystem::create_directories(card + "/Camera/normal");
  // The fixed disk holds the folder too but is passed over for not being removable, and the SD
  // card does not have it yet, so the USB card wins. Once the SD card gets the folder, it comes
  // first.
  EXPECT_EQ(FindDriveWithFolder("Camera/normal", fake.system()), card);
  EXPECT_EQ(DefaultOpenFolder(fake.system()), card + "/Camera/normal");

  std::filesystem::create_directories(sd + "/Camera/normal");
  EXPECT_EQ(FindDriveWithFolder("Camera/normal", fake.system()), sd);
  EXPECT_EQ(FindDriveWithFolder("Nothing/here", fake.system()), "");
  EXPECT_EQ(DefaultOpenFolder(FakeCardSystem().system()), "");
}

}  // namespace
}  // namespace tarvix
