#pragma once
// Files written under a temporary name and renamed into place only when complete, so that a reader never sees
// a half-written file under the real name.
#include <cstddef>
#include <string>

namespace tarvix {

// Creates a new, empty file in `folder` (ending with a slash) named "." + final_name + tag + "<pid>-<n>", never
// over an existing file. Returns its descriptor (or -1) and sets `path`.
int CreateTemporaryFile(const std::string& folder, const std::string& final_name, const std::string& tag,
                        std::string& path);

// Writes all `size` bytes, retrying after interruptions; false on a write error.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace tarvix
