#include "app/demo_card.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/file_lock.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;

namespace tarvix::test {

fs::path SharedDemoCard() {
  const fs::path maker = BuildPath("make-recording");
  struct stat info {};
  ::stat(maker.c_str(), &info);
  // Named after the maker's build time: a rebuilt maker makes a fresh card.
  const fs::path folder = BuildPath("test-recordings");
  fs::create_directories(folder);
  const FileLock lock(folder / "demo-card.lock");
  const fs::path card = folder / ("demo-card-" + std::to_string(info.st_mtime));
  if (!fs::exists(card)) {
    std::error_code ignored;
    for (const auto& old : fs::directory_iterator(folder, ignored))
      if (old.path().filename().string().rfind("demo-card-", 0) == 0) fs::remove_all(old.path(), ignored);
    const fs::path partial = folder / "demo-card.partial";
    fs::remove_all(partial, ignored);
    // Short recordings: the window tests play many of them and never need to watch one to its end.
    const RunResult made = RunProgram({maker.string(), "demo-card", partial.string(), "--seconds", "4"});
    EXPECT_EQ(made.status, 0) << made.err;
    fs::rename(partial, card, ignored);
  }
  return card;
}

void CopyDemoCard(const fs::path& root) {
  fs::copy(SharedDemoCard(), root,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Copies get the time of copying; the date column shows the recordings' own times.
  for (const auto& entry : fs::recursive_directory_iterator(SharedDemoCard())) {
    if (!entry.is_regular_file()) continue;
    fs::last_write_time(root / fs::relative(entry.path(), SharedDemoCard()), entry.last_write_time());
  }
}

}  // namespace tarvix::test
