/*
 * Builds the rows the file list shows. The two card fills walk the whole folder tree, sort the
 * index by time and pick rows from it in that order, so the rows need no sort of their own; their
 * dates are added last, spread over threads. The folder fill takes its rows from a scanner that is
 * already sorted, and its index from a separate walk below the folder.
 */
#include "library/file_list.h"

#include <algorithm>
#include <thread>

#include "library/file_date.h"
#include "library/folder_walk.h"
#include "library/recording_name.h"
#include "library/time_key_sort.h"

namespace tarvix {

namespace {

// Path of an index entry relative to the card root, rebuilt from its kind, date folder and name.
std::string RelativeCardPath(const std::string& entry, const std::string& card_root, RecordingKind kind) {
  return CardRecordingPath("", kind, DateFolderOf(entry, card_root), FileNamePart(entry));
}

// A row without its date, which DateRows adds.
ListRow UndatedRow(char kind_letter, std::string name, std::string path) {
  ListRow row;
  row.kind = KindCell(kind_letter);
  row.name = std::move(name);
  row.path = std::move(path);
  return row;
}

// Dates the rows, each from its file. A large card's rows are dated by a few threads at once: asking the file system
// for every file's time is most of a fill.
void DateRows(std::vector<ListRow>& rows) {
  constexpr std::size_t kRowsPerThread = 4096;
  // One thread per started block of 4096 rows, at most four and no more than the processor runs at
  // once: 10000 rows ask for (10000 + 4095) / 4096 = 3. No rows give 0, and the loop below then
  // ends before its step of 0 matters.
  const std::size_t threads = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), 4, (rows.size() + kRowsPerThread - 1) / kRowsPerThread});
  // Each part takes every threads-th row, so with 3 threads part 1 dates rows 1, 4, 7. No two
  // threads touch the same row and the vector does not grow meanwhile, so no lock is needed.
  const auto date_part = [&rows, threads](std::size_t part) {
    for (std::size_t i = part; i < rows.size(); i += threads) rows[i].date = DateText(rows[i].path);
  };
  std::vector<std::thread> helpers;
  for (std::size_t part = 1; part < threads; ++part) helpers.emplace_back(date_part, part);
  date_part(0);
  for (std::thread& helper : helpers) helper.join();
}

void SetFirst(ListFill& fill) {
  if (!fill.rows.empty()) fill.first = {fill.rows.front().path, fill.rows.front().name};
}

}  // namespace

ListRow MakeRow(char kind_letter, std::string name, std::string path) {
  ListRow row;
  row.kind = KindCell(kind_letter);
  // Read while path still holds its text; the move further down gives it away.
  row.date = DateText(path);
  row.name = std::move(name);
  row.path = std::move(path);
  return row;
}

int FindRow(const std::vector<ListRow>& rows, const std::string& name) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == name) return static_cast<int>(i);
  return -1;
}

ListFill FillAllList(const std::string& card_root) {
  ListFill fill;
  fill.index = FilesBelow(card_root, HiddenFiles::Included);
  SortByTimeKey(fill.index);
  for (const std::string& entry : fill.index) {
    const RecordingKind kind = KindOfPath(entry);
    // The index keeps files that get no row, so it can be longer than the list.
    if (kind == RecordingKind::None || !IsRecordingFileName(entry)) continue;
    const std::string relative = RelativeCardPath(entry, card_root, kind);
    if (FileTypeOfName(relative) != FileType::Ts) continue;
    fill.rows.push_back(
        UndatedRow(KindLetter(relative), std::string(FileNamePart(entry)), JoinPathParts(card_root, relative)));
  }
  DateRows(fill.rows);
  SetFirst(fill);
  return fill;
}

ListFill FillNormalList(const std::string& rec_folder) {
  ListFill fill;
  fill.index = FilesBelow(rec_folder, HiddenFiles::Excluded);
  SortByTimeKey(fill.index);
  for (const std::string& entry : fill.index) {
    if (KindOfPath(entry) != RecordingKind::Rec || !IsRecordingFileName(entry)) continue;
    const std::string_view name = FileNamePart(entry);
    const std::string relative = JoinPathParts(DateFolderOf(entry, rec_folder), name);
    if (FileTypeOfName(relative) != FileType::Ts) continue;
    fill.rows.push_back(UndatedRow('R', std::string(name), JoinPathParts(rec_folder, relative)));
  }
  DateRows(fill.rows);
  SetFirst(fill);
  return fill;
}

ListFill FillFolderList(const std::string& folder, const wxFileScanner& scanner) {
  ListFill fill;
  fill.index = FilesBelow(folder, HiddenFiles::Excluded);
  for (std::size_t i = 0; i < scanner.Count(); ++i) {
    std::string name = scanner.Item(i);
    // The scanner also keeps MP4 names, which get no row here. Its names have already passed
    // IsRecordingFileName, so only the type is left to check.
    if (FileTypeOfName(name) != FileType::Ts) continue;
    // The letter and the path are both taken from name before it is moved into the row.
    const char letter = KindLetter(name);
    std::string path = JoinPathParts(folder, name);
    fill.rows.push_back(MakeRow(letter, std::move(name), std::move(path)));
  }
  SetFirst(fill);
  return fill;
}

std::vector<ListRow> FillSingleFile(const std::string& folder, const std::string& name) {
  std::vector<ListRow> rows;
  if (FileTypeOfName(name) == FileType::Ts && IsRecordingFileName(name))
    rows.push_back(MakeRow(KindLetter(name), name, JoinPathParts(folder, name)));
  return rows;
}

}  // namespace tarvix
