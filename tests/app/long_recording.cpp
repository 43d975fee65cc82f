/*
 * Has the maker program write the recording into a build folder when none of its build is there
 * yet, and copies that file into card folders.
 */
#include "app/long_recording.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "support/file_lock.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;

namespace tarvix::test {

fs::path SharedLongRecording() {
  const fs::path maker = BuildPath("make-recording");
  struct stat info {};
  ::stat(maker.c_str(), &info);
  // Named after the maker's build time, as the demo card is.
  const fs::path folder = BuildPath("test-recordings");
  fs::create_directories(folder);
  // Held until return, so two test processes cannot both find the file absent and write the same
  // partial file.
  const FileLock lock(folder / "long-event.lock");
  const fs::path made = folder / ("long-event-" + std::to_string(info.st_mtime) + ".ts");
  if (!fs::exists(made)) {
    std::error_code ignored;
    // The trailing hyphen matches recordings of other maker builds but spares "long-event.lock",
    // which is held here.
    for (const auto& old : fs::directory_iterator(folder, ignored))
      if (old.path().filename().string().rfind("long-event-", 0) == 0) fs::remove(old.path(), ignored);
    // Written under this name and renamed afterwards, so a half-written file never stands under
    // the name checked above.
    const fs::path partial = folder / "long-event.partial.ts";
    // Small pictures: the panes scale them up, and only their colours are looked at.
    const RunResult run = RunProgram(
        {maker.string(), "recording", partial.string(), "--seconds", "60", "--size", "320x180", "--profile", "event"});
    EXPECT_EQ(run.status, 0) << run.err;
    fs::rename(partial, made, ignored);
    fs::remove(fs::path(partial).replace_extension(".truth"), ignored);
  }
  return made;
}

void CopyLongRecordingCard(const fs::path& root) {
  fs::create_directories(root / "Event");
  // A copy of its own lets a test change or delete the card's file without touching the shared
  // one.
  fs::copy_file(SharedLongRecording(), root / "Event" / kLongEventName, fs::copy_options::overwrite_existing);
}

}  // namespace tarvix::test
