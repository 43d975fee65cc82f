#pragma once
// The short note the main window shows about recordings that could not be played.
#include <string>

#include "playback/viewer_state.h"

namespace tarvix {

// What the user is told about the recordings stepped over (empty when there were none), e.g.
// "Skipped Event_x.ts: empty file".
std::string PlaybackNoteText(const SkippedRecordings& skipped);

}  // namespace tarvix
