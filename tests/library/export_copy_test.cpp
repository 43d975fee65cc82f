#include "library/export_copy.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

constexpr const char kName[] = "Event_24_05_17_08_30_15.ts";

std::string Bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

class Export : public ::testing::Test {
 protected:
  // A recording of three large blocks and a bit, so the copy runs several rounds.
  Export() : recording_(Bytes(3 * 1024 * 1024 + 4097, 7)) {
    source_ = card_.Write("Event/" + std::string(kName), recording_);
  }
  std::string Folder() const { return desktop_.path().string() + "/"; }
  fs::path Copy() const { return desktop_.path() / kName; }

  test::TempDir card_;
  test::TempDir desktop_;
  std::string recording_;
  fs::path source_;
};

TEST_F(Export, WritesAByteIdenticalCopyAndReplacesAnOlderOne) {
  std::ofstream(Copy()) << "an older, shorter copy";
  ASSERT_TRUE(ExportRecording(source_, Folder(), kName));
  EXPECT_EQ(ReadAll(Copy()), recording_);
  ASSERT_TRUE(ExportRecording(source_, desktop_.path().string(), kName));  // the folder's slash is optional
  EXPECT_EQ(ReadAll(Copy()), recording_);
  EXPECT_EQ(NamesIn(desktop_.path()), std::vector<std::string>{kName});  // no temporary file left
}

// The copy is written under a short temporary name, so a name at the file system's limit (255 bytes) still fits.
TEST_F(Export, ANameAtTheFileSystemsLimitIsCopied) {
  const std::string prefix = "Event_24_05_17_08_30_15_";
  const std::string longest = prefix + std::string(255 - prefix.size() - 3, 'x') + ".ts";
  ASSERT_EQ(longest.size(), 255u);
  ASSERT_TRUE(ExportRecording(source_, Folder(), longest));
  EXPECT_EQ(ReadAll(desktop_.path() / longest), recording_);
  EXPECT_EQ(NamesIn(desktop_.path()), std::vector<std::string>{longest});
}

TEST_F(Export, TheRecordingIsOnlyOpenedForReading) {
  fs::permissions(source_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Also as root, who may open a read-only file for writing: the file system tells how it was opened.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, source_.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY), 0);

  ASSERT_TRUE(ExportRecording(source_, Folder(), kName));
  EXPECT_EQ(ReadAll(Copy()), recording_);

  alignas(inotify_event) char buffer[4096];
  const ssize_t got = read(watch, buffer, sizeof buffer);
  close(watch);
  ASSERT_GT(got, 0);
  std::uint32_t seen = 0;
  for (ssize_t at = 0; at < got;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    seen |= event->mask;
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  EXPECT_TRUE(seen & IN_CLOSE_NOWRITE);
  EXPECT_FALSE(seen & (IN_CLOSE_WRITE | IN_MODIFY));
}

TEST_F(Export, NothingIsCopiedWithoutAReadableRecording) {
  EXPECT_FALSE(ExportRecording("", Folder(), kName));  // no recording opened yet
  EXPECT_FALSE(ExportRecording((card_.path() / "missing.ts").string(), Folder(), kName));
  EXPECT_FALSE(ExportRecording(source_, Folder() + "no such folder/", kName));
  EXPECT_TRUE(fs::is_empty(desktop_.path()));
}

// A copy that fails part-way leaves neither a partial file under the recording's name nor a temporary file,
// and an older copy stays as it was.
TEST_F(Export, AFailedCopyLeavesNoPartialFile) {
  std::ofstream(Copy()) << "older copy";

  // Reading a folder fails on the first read.
  EXPECT_FALSE(ExportRecording(card_.path() / "Event", Folder(), kName));
  EXPECT_EQ(ReadAll(Copy()), "older copy");

  // A file size limit makes writing fail after the first blocks; it binds root too.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 1536 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool copied = ExportRecording(source_, Folder(), kName);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadAll(Copy()), "older copy");
  EXPECT_EQ(NamesIn(desktop_.path()), std::vector<std::string>{kName});
  fs::remove(Copy());
  EXPECT_FALSE(ExportRecording(card_.path() / "Event", Folder(), kName));
  EXPECT_TRUE(fs::is_empty(desktop_.path()));
}

TEST_F(Export, TellsTheShareCopiedAndACancelledCopyLeavesNothing) {
  std::vector<double> shares;
  const std::atomic<bool> cancel{false};
  const ClipResult done = CopyRecording(source_, Folder(), kName, [&](double share, double) { shares.push_back(share); },
                                        cancel);
  EXPECT_EQ(done.outcome, ClipOutcome::kDone);
  EXPECT_EQ(done.files, std::vector<std::string>{Copy().string()});
  ASSERT_FALSE(shares.empty());
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_EQ(shares.back(), 1.0);

  // Asked to stop part-way (the progress is told every tenth of a second at most, so the share is noted per block
  // here by stopping at the first block copied): an older copy stays as it was, and nothing else is left.
  std::ofstream(Copy()) << "older copy";
  std::atomic<bool> stop{false};
  const auto stop_at_once = [&](double, double) { stop = true; };
  ClipResult cancelled = CopyRecording(source_, Folder(), kName, stop_at_once, stop);
  EXPECT_EQ(cancelled.outcome, ClipOutcome::kCancelled);
  EXPECT_EQ(ReadAll(Copy()), "older copy");
  EXPECT_EQ(NamesIn(desktop_.path()), std::vector<std::string>{kName});
}

// Failures say what failed and why. The full disk is a small memory file system mounted over the export folder in
// a private mount namespace of one thread; skipped where the system does not let the test mount.
TEST_F(Export, AFailedCopySaysWhy) {
  const std::atomic<bool> never{false};
  const std::string long_name = std::string(300, 'n') + ".ts";
  struct Case {
    const char* what;
    std::string source, name, reason;
  };
  const Case cases[] = {
      {"a name longer than the disk takes", source_.string(), long_name, ": the name is too long."},
      {"a recording gone", (card_.path() / "gone.ts").string(), kName, ": the folder or file is gone."},
  };
  for (const Case& c : cases) {
    const ClipResult result = CopyRecording(c.source, Folder(), c.name, {}, never);
    EXPECT_EQ(result.outcome, ClipOutcome::kFailed) << c.what;
    EXPECT_TRUE(result.message.size() > c.reason.size() &&
                result.message.compare(result.message.size() - c.reason.size(), c.reason.size(), c.reason) == 0)
        << c.what << ": " << result.message;
  }

  std::string cannot, message;
  std::vector<std::string> left;
  const std::string folder = Folder();
  std::thread([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
      cannot = std::string("cannot mount: ") + std::strerror(errno);
      return;
    }
    message = CopyRecording(source_, folder, kName, {}, never).message;
    left = NamesIn(folder);
  }).join();
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  EXPECT_EQ(message, "The recording " + std::string(kName) + " could not be copied to " + folder + ": the disk is full.");
  EXPECT_TRUE(left.empty()) << "no partial copy";
}

}  // namespace
}  // namespace tarvix
