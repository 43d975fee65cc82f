#pragma once
// The recording given on the command line: split into the folder to list and the file name to open (the card it lies
// on: CardRootOfRecording, library/card_root.h).
#include <string>

namespace tarvix {

struct RecordingArgument {
  std::string folder;  // everything before the last '/', empty without one
  std::string name;    // everything after it (the whole argument without one; empty for a trailing '/')
};

RecordingArgument SplitRecordingArgument(const std::string& argument);

}  // namespace tarvix
