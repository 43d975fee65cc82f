/*
 * Drives RemoveCardAt with a fake card system and a shell script that takes the place of
 * udisksctl. The script logs its calls and answers with a chosen error text and exit status, so a
 * test can check both the result and the exact commands in their order. The last tests cover the
 * text side: RemovalMessage turns a result into the sentence for the user, and ReadableToolMessage
 * shortens what the tool printed.
 */
#include "platform/removal_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake_card_system.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::Bus;

// A stand-in for udisksctl: logs each call's arguments as one line, then answers the unmount and
// the power-off with the given error text and exit status.
class FakeDiskTool {
 public:
  // The error texts are pasted between single quotes in the script, so they must not hold a single
  // quote themselves; backquotes, as in one case below, stay literal. Left out, the power-off
  // succeeds without a word.
  FakeDiskTool(const fs::path& folder, const std::string& unmount_error, int unmount_status,
               const std::string& power_off_error = "", int power_off_status = 0)
      : folder_(folder / "bin"), log_(folder / "calls") {
    fs::create_directories(folder_);
    const fs::path script = folder_ / "udisksctl";
    // Calls are appended, so the log keeps their order. The unmount also prints a line to standard
    // output, which no expected tool_message contains: the message has to come from the error
    // stream alone. A command other than these two ends with status 3.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "echo \"$*\" >> '" << log_.string() << "'\n"
                          << "case \"$1\" in\n"
                          << "  unmount) printf '%s' '" << unmount_error << "' >&2; echo 'Unmounted.'; exit "
                          << unmount_status << ";;\n"
                          << "  power-off) printf '%s' '" << power_off_error << "' >&2; exit " << power_off_status
                          << ";;\n"
                          << "esac\nexit 3\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // Only this folder is searched, so a real udisksctl on the machine is not started.
  RemovalTool tool() const { return {"udisksctl", folder_.string()}; }
  // Does not wait for the script, so the calls have to be finished when RemoveCardAt returns. With
  // no call made the log does not exist and the result is empty.
  std::string Calls() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path folder_;
  fs::path log_;
};

struct RemovalCase {
  const char* what;
  std::string unmount_error;
  int unmount_status;
  std::string power_off_error;
  int power_off_status;
  RemovalOutcome outcome;
  bool powered_off;          // the power-off was asked for
  std::string tool_message;  // as the result carries it
};

// The busy cases and the dismissed prompt share exit status 1, so the outcome hangs on the error
// text. When that text is empty, the message names the tool instead.
TEST(RemovalTool, UnmountsThenPowersOffAndNeverForcesABusyCard) {
  const RemovalCase cases[] = {
      {"removed", "", 0, "", 0, RemovalOutcome::Removed, true, ""},
      {"busy", "Error unmounting /dev/sdb1: GDBus.Error:org.freedesktop.UDisks2.Error.DeviceBusy: Error unmounting "
               "/dev/sdb1: target is busy\n",
       1, "", 0, RemovalOutcome::Busy, false, "Error unmounting /dev/sdb1: Error unmounting /dev/sdb1: target is busy"},
      {"busy_as_older_udisks_says_it",
       "Error unmounting /dev/sdb1: GDBus.Error:org.freedesktop.UDisks2.Error.Failed: Error unmounting /dev/sdb1: "
       "Command-line `umount /media/u/CARD` exited with non-zero exit status 32: umount: /media/u/CARD: target is "
       "busy\n",
       1, "", 0, RemovalOutcome::Busy, false,
       "Error unmounting /dev/sdb1: Error unmounting /dev/sdb1: Command-line `umount /media/u/CARD` exited with "
       "non-zero exit status 32: umount: /media/u/CARD: target is busy"},
      {"password_prompt_dismissed",
       "Error unmounting /dev/sdb1: GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorizedDismissed: Not "
       "authorized to perform operation\n",
       1, "", 0, RemovalOutcome::Failed, false, "Error unmounting /dev/sdb1: Not authorized to perform operation"},
      {"failed_without_a_word", "", 1, "", 0, RemovalOutcome::Failed, false,
       "the disk tool \"udisksctl\" ended with an error."},
      // The file system is complete once unmounted; a reader that cannot be powered off changes nothing.
      {"power_off_refused", "", 0, "Error powering off drive: not supported\n", 1, RemovalOutcome::Removed, true, ""},
  };
  for (const RemovalCase& c : cases) {
    test::FakeCardSystem fake;
    const std::string root = fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "CARD");
    const FakeDiskTool disk_tool(fake.temp().path(), c.unmount_error, c.unmount_status, c.power_off_error,
                                 c.power_off_status);
    const RemovalResult result = RemoveCardAt(root, fake.system(), disk_tool.tool());
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    EXPECT_EQ(result.tool_message, c.tool_message) << c.what;
    // The partition is unmounted, but the power-off goes to its parent disk: sdb1 first, then sdb.
    // After a failed unmount the second line must be missing, or a card in use would lose power.
    EXPECT_EQ(disk_tool.Calls(), std::string("unmount -b /dev/sdb1\n") + (c.powered_off ? "power-off -b /dev/sdb\n" : ""))
        << c.what;
  }
}

TEST(RemovalTool, PowersOffTheWholeDiskOfTheChosenCard) {
  test::FakeCardSystem fake;
  // This card is not chosen below, so a command naming sdb would show that the wrong card was
  // taken.
  fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "USB");
  const std::string slot = fake.AddMountedDisk({"mmcblk0", Bus::Mmc, false, true}, "SLOT");
  const std::string whole = fake.AddMountedDisk({"sdc", Bus::Usb, true, false}, "WHOLE");
  const FakeDiskTool disk_tool(fake.temp().path(), "", 0);
  EXPECT_EQ(RemoveCardAt(slot, fake.system(), disk_tool.tool()).outcome, RemovalOutcome::Removed);
  EXPECT_EQ(RemoveCardAt(whole, fake.system(), disk_tool.tool()).outcome, RemovalOutcome::Removed);
  // mmcblk0p1 has to lose the whole "p1" to give its disk, while sdc was mounted without a
  // partition and serves for both commands.
  EXPECT_EQ(disk_tool.Calls(),
            "unmount -b /dev/mmcblk0p1\npower-off -b /dev/mmcblk0\nunmount -b /dev/sdc\npower-off -b /dev/sdc\n");
}

TEST(RemovalTool, NoCardOrNoToolRunsNothing) {
  test::FakeCardSystem fake;
  const std::string root = fake.AddMountedDisk({"sdb", Bus::Usb, true, true}, "CARD");
  const std::string fixed = fake.AddMountedDisk({"sda", Bus::Sata, false, true}, "DATA");
  const FakeDiskTool disk_tool(fake.temp().path(), "", 0);
  // A fixed SATA disk is no card, and a folder on a card does not count as its root, so both give
  // NoCard although the tool is there.
  EXPECT_EQ(RemoveCardAt(fixed, fake.system(), disk_tool.tool()).outcome, RemovalOutcome::NoCard);
  EXPECT_EQ(RemoveCardAt(root + "/Event", fake.system(), disk_tool.tool()).outcome, RemovalOutcome::NoCard);
  const fs::path empty = fake.temp().path() / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(RemoveCardAt(root, fake.system(), {"udisksctl", empty.string()}).outcome, RemovalOutcome::NotInstalled);
  EXPECT_EQ(disk_tool.Calls(), "");
}

TEST(RemovalTool, OneClearMessagePerOutcome) {
  const RemovalTool tool;
  const std::pair<RemovalResult, const char*> cases[] = {
      {{RemovalOutcome::Removed, ""}, "The memory card can now be removed safely."},
      {{RemovalOutcome::Busy, "Error unmounting /dev/sdb1: target is busy"},
       "The memory card is still in use and was not removed. Close the files and programs that use it, then try "
       "again."},
      {{RemovalOutcome::NoCard, ""}, "There is no memory card to remove."},
      {{RemovalOutcome::NotInstalled, ""},
       "The memory card cannot be removed from here because the disk tool \"udisksctl\" is not installed. Remove it "
       "safely with the desktop's file manager instead."},
      {{RemovalOutcome::Failed, "Error unmounting /dev/sdb1: Not authorized to perform operation"},
       "The memory card could not be removed: Error unmounting /dev/sdb1: Not authorized to perform operation"},
      {{RemovalOutcome::Failed, ""},
       "The memory card could not be removed: the disk tool \"udisksctl\" could not be started."},
  };
  for (const auto& [result, message] : cases) EXPECT_EQ(RemovalMessage(result, tool), message);
}

TEST(RemovalTool, ReadableToolMessageDropsDBusErrorNames) {
  // Each "GDBus.Error:" marker goes together with the error name up to the colon and space after
  // it, and white space at both ends is trimmed. A marker with nothing after it leaves an empty
  // text.
  EXPECT_EQ(ReadableToolMessage("  Error: GDBus.Error:org.x.Y: a GDBus.Error:org.x.Z: b\n"), "Error: a b");
  EXPECT_EQ(ReadableToolMessage("GDBus.Error:"), "");
  EXPECT_EQ(ReadableToolMessage("plain text\n\n"), "plain text");
}

}  // namespace
}  // namespace tarvix
