#include "platform/mount_watcher.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/card_changes.h"
#include "platform/cards.h"
#include "platform/fake_card_system.h"
#include "platform/mount_table.h"
#include "settings/location_state.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::Bus;

// Collects what the handler sees on the watcher's thread, for the test's thread to wait on.
template <typename Seen>
class Inbox {
 public:
  void Put(Seen seen) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(seen));
    arrived_.notify_all();
  }
  // Waits (at most ten seconds, against a hang) until an item satisfies the condition.
  template <typename Condition>
  bool WaitFor(Condition condition) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return std::any_of(items_.begin(), items_.end(), condition); });
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Seen> items_;
};

TEST(MountWatcher, ReportsInjectedChangesOnItsOwnThreadAndStopsPromptly) {
  test::FakeCardSystem fake;
  // What a window does with the news: compares the card list with the one it knew.
  std::vector<std::string> known = EnumerateCards(fake.system());
  Inbox<std::pair<std::thread::id, CardChanges>> inbox;
  MountWatcher watcher(fake.system().mountinfo);
  ASSERT_TRUE(watcher.Start([&] {
    std::vector<std::string> now = EnumerateCards(fake.system());
    inbox.Put({std::this_thread::get_id(), CompareCards(known, now)});
    known = std::move(now);
  }));
  EXPECT_TRUE(watcher.IsRunning());
  EXPECT_FALSE(watcher.Start([] {}));

  const std::string card = fake.AddMountedDisk({"mmcblk0", Bus::Mmc, false, true}, "SDCARD");
  watcher.NotifyChanged();
  ASSERT_TRUE(inbox.WaitFor([&](const auto& seen) { return seen.second.appeared == std::vector<std::string>{card}; }));
  EXPECT_TRUE(inbox.WaitFor([&](const auto& seen) { return seen.first != std::this_thread::get_id(); }));
  fake.Unmount(card);
  watcher.NotifyChanged();
  ASSERT_TRUE(inbox.WaitFor([&](const auto& seen) { return seen.second.gone == std::vector<std::string>{card}; }));

  // Stop wakes the thread out of its wait; nothing is reported after it.
  watcher.Stop();
  EXPECT_FALSE(watcher.IsRunning());
  const std::size_t reported = inbox.Count();
  watcher.NotifyChanged();
  watcher.Stop();
  EXPECT_EQ(inbox.Count(), reported);

  // It can be started again, and the destructor stops it.
  EXPECT_TRUE(watcher.Start([] {}));
}

TEST(MountWatcher, ATableThatCannotBeOpenedIsNotWatched) {
  MountWatcher watcher("/nonexistent/mountinfo");
  EXPECT_FALSE(watcher.Start([] {}));
  EXPECT_FALSE(watcher.IsRunning());
  watcher.NotifyChanged();
  watcher.Stop();
}

// The real thing: the kernel's table of a private mount namespace, where a tmpfs mount and unmount
// are real changes that touch nothing outside the test. Needs the right to mount (root, as in CI).
TEST(MountWatcher, SeesARealMountAppearAndDisappear) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "card");
  const std::string point = fs::canonical(dir.path() / "card").string();
  std::string cannot;
  // A namespace of its own belongs to one thread (and the threads it starts); the process keeps its own.
  std::thread([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      cannot = std::string("no private mount namespace: ") + std::strerror(errno);
      return;
    }
    const std::string table = "/proc/thread-self/mountinfo";
    Inbox<bool> inbox;  // whether the mount point was in the table when the handler read it
    MountWatcher watcher(table);
    ASSERT_TRUE(watcher.Start([&] { inbox.Put(MountPointOf(point, ReadMountTable(table)) == point); }));
    if (::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=64k") != 0) {
      cannot = std::string("cannot mount: ") + std::strerror(errno);
      return;
    }
    EXPECT_TRUE(inbox.WaitFor([](bool mounted) { return mounted; })) << "the mount was not reported";
    ASSERT_EQ(::umount2(point.c_str(), 0), 0) << std::strerror(errno);
    EXPECT_TRUE(inbox.WaitFor([](bool mounted) { return !mounted; })) << "the unmount was not reported";
  }).join();
  if (!cannot.empty()) GTEST_SKIP() << cannot;
}

struct ChangeCase {
  const char* what;
  std::vector<std::string> before, after;
  std::vector<std::string> appeared, gone;
};

TEST(CardChanges, ComparesTwoCardLists) {
  const ChangeCase cases[] = {
      {"nothing", {}, {}, {}, {}},
      {"same", {"/media/u/A"}, {"/media/u/A"}, {}, {}},
      {"put in", {"/media/u/A"}, {"/media/u/A", "/media/u/B"}, {"/media/u/B"}, {}},
      {"taken out", {"/media/u/A", "/media/u/B"}, {"/media/u/B"}, {}, {"/media/u/A"}},
      {"swapped", {"/media/u/A", "/media/u/C"}, {"/media/u/B", "/media/u/C"}, {"/media/u/B"}, {"/media/u/A"}},
      {"order only", {"/media/u/A", "/media/u/B"}, {"/media/u/B", "/media/u/A"}, {}, {}},
  };
  for (const ChangeCase& c : cases) {
    const CardChanges changes = CompareCards(c.before, c.after);
    EXPECT_EQ(changes.appeared, c.appeared) << c.what;
    EXPECT_EQ(changes.gone, c.gone) << c.what;
    EXPECT_EQ(changes.None(), c.appeared.empty() && c.gone.empty()) << c.what;
  }
}

TEST(CardChanges, FindsWhetherTheCardOfAPathWent) {
  const std::vector<std::string> before = {"/media/u/CARD", "/media/u/CARD2", "/media/u/CARD/inner"};
  const CardChanges changes = CompareCards(before, {"/media/u/CARD2", "/media/u/CARD/inner"});
  const std::pair<const char*, bool> cases[] = {
      {"/media/u/CARD/Event/Event_15_05_21_13_09_12.ts", true},
      {"/media/u/CARD", true},
      {"/media/u/CARD/Rec/../Event/./a.ts", true},
      {"/media/u/CARD2/Event/a.ts", false},      // another card whose name begins alike
      {"/media/u/CARD/inner/Event/a.ts", false},  // on the card mounted inside it, which stays
      {"/home/u/Videos/a.ts", false},
      {"", false},
  };
  for (const auto& [path, gone] : cases) EXPECT_EQ(IsCardOfPathGone(path, before, changes), gone) << path;
  EXPECT_EQ(CardHolding("/media/u/CARD/inner/x.ts", before), "/media/u/CARD/inner");
  EXPECT_EQ(CardHolding("/media/u/CARD2/", before), "/media/u/CARD2");
  EXPECT_EQ(CardHolding("/media/u/CARDX/a.ts", before), "");
}

}  // namespace
}  // namespace tarvix
