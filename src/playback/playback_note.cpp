/*
 * Turns the result of stepping over unplayable recordings into one translated sentence, chosen by
 * whether playback gave up and whether one recording or several were involved; only the last one
 * is named, with its reason.
 */
#include "playback/playback_note.h"

#include "language/text_catalog.h"

namespace tarvix {

namespace {

std::string ReasonText(UnplayableReason reason) {
  switch (reason) {
    case UnplayableReason::kMissing: return Tr("missing or unreadable");
    case UnplayableReason::kEmpty: return Tr("empty file");
    case UnplayableReason::kDamaged: return Tr("damaged or not a recording");
  }
  // Reached only by a value outside the cases above, so a note always has a reason to show.
  return Tr("cannot be played");
}

}  // namespace

std::string PlaybackNoteText(const SkippedRecordings& skipped) {
  if (skipped.count <= 0) return {};
  const std::string reason = ReasonText(skipped.last_reason);
  if (skipped.gave_up) {
    if (skipped.count == 1) return FillText(Tr("%s cannot be played: %s"), {skipped.last_name, reason});
    return FillText(Tr("None of these recordings can be played (last %s: %s)"), {skipped.last_name, reason});
  }
  if (skipped.count == 1) return FillText(Tr("Skipped %s: %s"), {skipped.last_name, reason});
  return FillText(Tr("Skipped %s recordings that cannot be played (last %s: %s)"),
                  {std::to_string(skipped.count), skipped.last_name, reason});
}

}  // namespace tarvix
