#pragma once
// Replacing a file's contents so that readers (and a card pulled mid-write) see either the old file or the whole new one.
#include <string>

namespace tarvix {

// Writes `bytes` to a temporary file beside `path`, flushes it to the device and renames it over `path`.
// On any failure the temporary file is removed, an existing file at `path` is left as it was, and false is returned.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace tarvix
