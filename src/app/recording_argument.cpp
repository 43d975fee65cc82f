/*
 * Cuts at the last slash: "/card/F/a.ts" gives the folder "/card/F" and the name "a.ts".
 */
#include "app/recording_argument.h"

namespace tarvix {

RecordingArgument SplitRecordingArgument(const std::string& argument) {
  const auto separator = argument.rfind('/');
  if (separator == std::string::npos) return {"", argument};
  return {argument.substr(0, separator), argument.substr(separator + 1)};
}

}  // namespace tarvix
