/*
 * Takes a recording's path apart by its text, without needing the file to exist. Relative paths
 * are resolved against the current directory before the card root is sought.
 */
#include "app/recording_argument.h"

#include <filesystem>
#include <system_error>

#include "library/recording_name.h"

namespace tarvix {

RecordingArgument SplitRecordingArgument(const std::string& argument) {
  const auto separator = argument.rfind('/');
  if (separator == std::string::npos) return {"", argument};
  return {argument.substr(0, separator), argument.substr(separator + 1)};
}

std::string CardRootOfRecording(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return {};
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error).lexically_normal();
  if (error) return {};
  const fs::path folder = absolute.parent_path();
  if (folder.filename() == kEventFolder || folder.filename() == kParkingFolder) return folder.parent_path().string();
  // Here the root is one level further up: /card/Rec/day/a.ts has the folder /card/Rec/day, whose
  // grandparent is /card.
  if (folder.parent_path().filename() == kRecFolder) return folder.parent_path().parent_path().string();
  return {};
}

}  // namespace tarvix
