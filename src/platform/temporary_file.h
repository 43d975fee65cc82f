#pragma once
// Files written under a temporary name and renamed into place only when complete, so that a reader never sees
// a half-written file under the real name.
#include <cstddef>
#include <string>

namespace tarvix {

// Creates a new, empty file in `folder` (ending with a slash) named ".tarvix-<pid>-<n>" + suffix, never over an
// existing file. The name is short whatever the final name is, so a final name near the file system's limit still
// fits. The first time in a run that it writes into a folder, it removes the stale temporary files a killed run
// left there (RemoveStaleTemporaryFiles). `mode` as for open(2), under the umask. Returns its descriptor (or -1) and
// sets `path`.
int CreateTemporaryFile(const std::string& folder, const std::string& suffix, std::string& path, int mode = 0666);

// Removes from `folder` (ending with a slash) the temporary files of ours that no run will finish: regular files
// named ".tarvix-<pid>-<n>..." untouched for two minutes whose process is gone, and any untouched for a day (the
// process number may have been given to another program since, or the file came from another computer). Nothing
// else is touched. `now` is the current time in seconds since the epoch. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder, long long now);

// Writes all `size` bytes, retrying after interruptions; false on a write error.
bool WriteAll(int fd, const char* data, std::size_t size);

// Writes `bytes` as a new file at `path` through a temporary name beside it, flushed to the device before it takes
// the name, and never over anything already there. 0 when written; otherwise the errno value of what failed
// (EEXIST when the name was taken meanwhile), with nothing left behind.
int WriteNewFile(const std::string& path, const std::string& bytes);

// Flushes a folder's entries to the device, so that a rename into it survives a crash. Some file systems cannot
// do this; that is no failure of the write before it.
void SyncFolder(const std::string& folder);

}  // namespace tarvix
