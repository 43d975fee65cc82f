/*
 * Holds what the file list currently shows and finds the recording before or after a given one.
 * Each way of showing a list sets the mode and rescans the folder, then stores the rows, their
 * names and, except for a single file, the index. Steps go either through the row names or through
 * the scanner, depending on StepsThroughRows, and the path of the recording found is built to
 * match.
 */
#include "library/recording_list.h"

#include "library/recording_name.h"
#include "library/recording_steps.h"

namespace tarvix {

namespace {

bool IsPlayable(const std::string& name) { return FileTypeOfName(name) == FileType::Ts; }

// Scanner steps skip MP4 names, which cannot be played, so that playback runs on past them.
// Every walk is bounded by the number of names, as cut names may repeat.
std::string PlayableFrom(const wxFileScanner& scanner, std::string name) {
  // With names a.mp4 and b.ts, a start at a.mp4 takes one step and gives b.ts. When only MP4 names
  // follow, Next runs out and the result is empty.
  for (std::size_t guard = 0; !name.empty() && !IsPlayable(name) && guard < scanner.Count(); ++guard)
    name = scanner.Next(name);
  return IsPlayable(name) ? name : std::string();
}

std::string ScannerNext(const wxFileScanner& scanner, const std::string& current) {
  // Past the last playable name the search starts again at the top, so in this walk the last
  // recording is followed by the first.
  std::string next = PlayableFrom(scanner, scanner.Next(current));
  if (next.empty()) next = PlayableFrom(scanner, scanner.First());
  return next;
}

std::string ScannerPrev(const wxFileScanner& scanner, const std::string& current) {
  std::string name = scanner.Prev(current);
  // Prev goes from the first name round to the last, so in a folder of MP4 names alone the guard
  // is what ends this loop.
  for (std::size_t guard = 0; !name.empty() && !IsPlayable(name) && guard < scanner.Count(); ++guard)
    name = scanner.Prev(name);
  return IsPlayable(name) ? name : std::string();
}

}  // namespace

void RecordingList::SetFolder(const std::string& folder) {
  folder_ = folder;
  scanner_.Scan(folder);
}

Recording RecordingList::TakeFill(ListFill fill) {
  rows_ = std::move(fill.rows);
  index_ = std::move(fill.index);
  // Card fills bring their names along, made where the fill ran; the other fills leave them empty
  // and they are made from the rows here. The sizes must agree because stepping relies on one name
  // per row.
  listed_names_ = fill.names.size() == rows_.size() ? std::move(fill.names) : NamesOf(rows_);
  return fill.first;
}

Recording RecordingList::ShowCardFolder(ListMode mode, const char* folder) {
  mode_ = mode;
  if (card_root_.empty()) {
    // No card: nothing to list, and no folder of the working directory is read by mistake.
    folder_.clear();
    scanner_.Assign({});
    return TakeFill({});
  }
  if (mode == ModeAll || mode == ModeNormal) {
    // CardFillOf has a value here, as the card root was found not to be empty above.
    const CardFillRequest request = *CardFillOf(mode);
    return TakeCardFill(request, MakeCardFill(request));
  }
  SetFolder(folder == nullptr ? card_root_ : JoinPathParts(card_root_, folder));
  return TakeFill(FillFolderList(folder_, scanner_));
}

std::optional<RecordingList::CardFillRequest> RecordingList::CardFillOf(ListMode mode) const {
  if (card_root_.empty()) return std::nullopt;
  return CardFillRequest{mode, mode == ModeNormal ? JoinPathParts(card_root_, kRecFolder) : card_root_};
}

// Works from the request alone and touches no list object, which lets ListFillWorker run it on its
// own thread while the window goes on using the current list.
ListFill RecordingList::MakeCardFill(const CardFillRequest& request) {
  ListFill fill = request.mode == ModeNormal ? FillNormalList(request.folder) : FillAllList(request.folder);
  fill.names = NamesOf(fill.rows);
  return fill;
}

Recording RecordingList::TakeCardFill(const CardFillRequest& request, ListFill fill, Spent* spent) {
  // The old contents are moved out before TakeFill overwrites them, so a caller that passes spent
  // decides where a large list is freed, for example through ListFillWorker::Dispose. Without it
  // they are freed here, during the assignment.
  if (spent) {
    spent->index = std::move(index_);
    spent->rows = std::move(rows_);
    spent->names = std::move(listed_names_);
  }
  mode_ = request.mode;
  SetFolder(request.folder);
  return TakeFill(std::move(fill));
}

Recording RecordingList::ShowAll() { return ShowCardFolder(ModeAll, nullptr); }
Recording RecordingList::ShowNormal() { return ShowCardFolder(ModeNormal, kRecFolder); }
Recording RecordingList::ShowEvent() { return ShowCardFolder(ModeEvent, kEventFolder); }
Recording RecordingList::ShowParking() { return ShowCardFolder(ModeParking, kParkingFolder); }

Recording RecordingList::ShowFolder(const std::string& folder) {
  mode_ = ModeFolder;
  SetFolder(folder);
  return TakeFill(FillFolderList(folder_, scanner_));
}

// The card root stays, so the card's lists can be shown again afterwards.
void RecordingList::Clear() {
  mode_ = ModeFolder;
  folder_.clear();
  scanner_ = wxFileScanner();
  index_.clear();
  rows_.clear();
  listed_names_.clear();
}

void RecordingList::ShowFile(const std::string& folder, const std::string& name) {
  mode_ = ModeFolder;
  SetFolder(folder);
  // The index is left as the previous fill made it; only the rows and their names change.
  rows_ = FillSingleFile(folder_, name);
  listed_names_ = NamesOf(rows_);
}

std::string RecordingList::PathToOpen(const std::string& path, const std::string& name) const {
  // The namespace is spelled out because this method's own name hides the free function it calls.
  return tarvix::PathToOpen(mode_, index_, card_root_, path, name);
}

std::string RecordingList::PathOfPicked(const std::string& name) const { return JoinPathParts(folder_, name); }

std::string RecordingList::PathOfStep(const std::string& name) const {
  return StepsThroughRows() ? ResolveRecordingPath(mode_, index_, card_root_, name) : JoinPathParts(folder_, name);
}

Recording RecordingList::Next(const std::string& current_name) const {
  std::string name = StepsThroughRows() ? StepForward(listed_names_, current_name) : ScannerNext(scanner_, current_name);
  // A step through the rows that finds nothing falls back to the first playable name of the
  // scanned folder. Previous has no such fallback and gives an empty recording.
  if (name.empty()) name = PlayableFrom(scanner_, scanner_.First());
  if (name.empty()) return {};
  return {PathOfStep(name), name};
}

Recording RecordingList::Previous(const std::string& current_name) const {
  const std::string name =
      StepsThroughRows() ? StepBack(listed_names_, current_name) : ScannerPrev(scanner_, current_name);
  if (name.empty()) return {};
  return {PathOfStep(name), name};
}

}  // namespace tarvix
