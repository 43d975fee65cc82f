#pragma once
// The card a recording lies on, from where the camera puts its recordings.
#include <string>

namespace tarvix {

// The card root of a recording that lies where the camera puts it (Event/NAME, Parking/NAME or
// Rec/<date folder>/NAME below the root), made absolute; empty for a recording anywhere else.
std::string CardRootOfRecording(const std::string& path);

}  // namespace tarvix
