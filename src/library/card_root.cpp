/*
 * Derives the card's root from a recording's path by the names of the folders above it, without
 * checking that the recording exists.
 */
#include "library/card_root.h"

#include <filesystem>
#include <system_error>

#include "library/recording_name.h"

namespace tarvix {

std::string CardRootOfRecording(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return {};
  std::error_code error;
  // Made absolute and normalized first, so a relative path or one with ".." shows its real parent
  // names.
  const fs::path absolute = fs::absolute(fs::path(path), error).lexically_normal();
  if (error) return {};
  const fs::path folder = absolute.parent_path();
  if (folder.filename() == kEventFolder || folder.filename() == kParkingFolder) return folder.parent_path().string();
  // "/card/Rec/day/clip" has Rec two levels up, and the root is the folder above that, "/card".
  if (folder.parent_path().filename() == kRecFolder) return folder.parent_path().parent_path().string();
  return {};
}

}  // namespace tarvix
