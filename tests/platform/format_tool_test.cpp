/*
 * Runs FormatFirstCard and FindProgram against a fake card system and a shell script in place of
 * the disk utility. The script writes its arguments to a file in the same temporary folder, and
 * the test reads that file back, since FormatOutcome::Started says nothing about what the program
 * was given.
 */
#include "platform/format_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/fake_card_system.h"
#include "settings/location_state.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::Bus;

// A stand-in for the disk utility that records the arguments it was started with.
class FakeDiskUtility {
 public:
  explicit FakeDiskUtility(const fs::path& folder) : folder_(folder / "bin"), log_(folder / "arguments") {
    fs::create_directories(folder_);
    const fs::path script = folder_ / "gnome-disks";
    // The arguments go to a .part file that is then renamed, so once the log exists it is complete
    // and WaitForArguments cannot read half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << log_.string() << ".part'\nmv '"
                          << log_.string() << ".part' '" << log_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // The search path holds this folder alone, so an installed gnome-disks is not started instead.
  FormatTool tool() const { return {"gnome-disks", folder_.string()}; }
  // The arguments, one a line, once the program has run; empty after five seconds without them.
  std::string WaitForArguments() const {
    for (int i = 0; i < 500 && !fs::exists(log_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path folder_;
  fs::path log_;
};

TEST(FormatTool, HandsTheFirstCardsDeviceToTheDiskUtilityWithoutAShell) {
  test::FakeCardSystem fake;
  // sdc is added first, yet /dev/sdb is expected: the cards are taken in order of their mount
  // folders, and "A CARD" sorts before "B CARD". sdb has no partition, so its whole-disk node is
  // passed.
  fake.AddMountedDisk({"sdc", Bus::Usb, true, true}, "B CARD");
  fake.AddMountedDisk({"sdb", Bus::Usb, true, false}, "A CARD");
  const FakeDiskUtility utility(fake.temp().path());
  EXPECT_EQ(FormatFirstCard(fake.system(), utility.tool()), FormatOutcome::Started);
  EXPECT_EQ(utility.WaitForArguments(), "--format-device\n--block-device\n/dev/sdb\n");

  // A card in an SD slot is a card too, and comes first by its root.
  fake.AddMountedDisk({"mmcblk0", Bus::Mmc, false, true}, "0SLOT");
  // Without this, WaitForArguments would find the log of the first run and return at once.
  fs::remove(fake.temp().path() / "arguments");
  EXPECT_EQ(FormatFirstCard(fake.system(), utility.tool()), FormatOutcome::Started);
  EXPECT_EQ(utility.WaitForArguments(), "--format-device\n--block-device\n/dev/mmcblk0p1\n");
}

TEST(FormatTool, ReportsMissingUtilityAndMissingCard) {
  test::FakeCardSystem fake;
  const FakeDiskUtility utility(fake.temp().path());
  EXPECT_EQ(FormatFirstCard(fake.system(), utility.tool()), FormatOutcome::NoCard);

  fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "CARD");
  const fs::path empty = fake.temp().path() / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(FormatFirstCard(fake.system(), {"gnome-disks", empty.string()}), FormatOutcome::NotInstalled);

  // A file of that name that cannot be run is not the utility either.
  test::TempDir other;
  other.Write("gnome-disks", "#!/bin/sh\n");
  fs::permissions(other.path() / "gnome-disks", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(FindProgram("gnome-disks", other.path().string()), "");
  EXPECT_EQ(FormatFirstCard(fake.system(), {"gnome-disks", other.path().string()}), FormatOutcome::NotInstalled);
}

TEST(FormatTool, FindsProgramsInTheSearchPathInOrder) {
  test::TempDir dir;
  for (const char* folder : {"a", "b"}) {
    dir.Write(std::string(folder) + "/tool", "#!/bin/sh\n");
    fs::permissions(dir.path() / folder / "tool", fs::perms::owner_all);
  }
  const std::string a = (dir.path() / "a").string(), b = (dir.path() / "b").string();
  // The empty, "." and "bin" entries lead to no match, and b is named before a, so the copy in b
  // wins although both can be run.
  EXPECT_EQ(FindProgram("tool", "::.:bin:" + b + ":" + a), b + "/tool");
  EXPECT_EQ(FindProgram("tool", (dir.path() / "none").string()), "");
  EXPECT_EQ(FindProgram("", a), "");
}

}  // namespace
}  // namespace tarvix
