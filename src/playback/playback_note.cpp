#include "playback/playback_note.h"

namespace tarvix {

namespace {

const char* ReasonText(UnplayableReason reason) {
  switch (reason) {
    case UnplayableReason::kMissing: return "missing or unreadable";
    case UnplayableReason::kEmpty: return "empty file";
    case UnplayableReason::kDamaged: return "damaged or not a recording";
  }
  return "cannot be played";
}

}  // namespace

std::string PlaybackNoteText(const SkippedRecordings& skipped) {
  if (skipped.count <= 0) return {};
  const std::string last = skipped.last_name + ": " + ReasonText(skipped.last_reason);
  if (skipped.gave_up) {
    if (skipped.count == 1) return skipped.last_name + " cannot be played: " + ReasonText(skipped.last_reason);
    return "None of these recordings can be played (last " + last + ")";
  }
  if (skipped.count == 1) return "Skipped " + last;
  return "Skipped " + std::to_string(skipped.count) + " recordings that cannot be played (last " + last + ")";
}

}  // namespace tarvix
