#pragma once
// The recording given on the command line: split into the folder to list and the file name to open, and the card
// it lies on.
#include <string>

namespace tarvix {

struct RecordingArgument {
  std::string folder;  // everything before the last '/', empty without one
  std::string name;    // everything after it (the whole argument without one; empty for a trailing '/')
};

RecordingArgument SplitRecordingArgument(const std::string& argument);

// The card root of a recording that lies where the camera puts it (Event/NAME, Parking/NAME or
// Rec/<date folder>/NAME below the root), made absolute; empty for a recording anywhere else.
std::string CardRootOfRecording(const std::string& path);

}  // namespace tarvix
