#pragma once
// What the file list shows: the rows of each kind of fill, the file index behind them, and the
// recording a fill opens. The window only copies rows into its list control. Rows are only real
// recordings: a .ts name by FileTypeOfName that also passes IsRecordingFileName.
#include <string>
#include <vector>

#include "library/file_scanner.h"

namespace tarvix {

// What the list was last filled with; set by the command that filled it.
enum ListMode { ModeFolder = 0, ModeAll = 1, ModeNormal = 2, ModeEvent = 3, ModeParking = 4 };

// Full paths of every file below the listed folder; the All and Normal lists keep it sorted by time.
using FileIndex = std::vector<std::string>;

// One row of the file list.
struct ListRow {
  std::string kind;  // column 0: five spaces and the kind letter
  std::string date;  // column 1: " YY.MM.DD", empty when the file cannot be read
  std::string name;  // column 2: the file name, which identifies the row
  std::string path;  // full path of the recording
};

// A recording to open: full path and file name; both empty for none.
struct Recording {
  std::string path;
  std::string name;
  bool empty() const { return path.empty() && name.empty(); }
};

struct ListFill {
  std::vector<ListRow> rows;
  FileIndex index;          // replaces the file index
  Recording first;          // the first row's recording, opened after the fill; empty when no row
  // The rows' names, when the fill made them (a fill off the window's thread does): what next and previous step
  // through. Empty: taken from the rows.
  std::vector<std::string> names;
};

// Every recording of the card, interleaved by time. Hidden files are indexed too; trash folders are not.
ListFill FillAllList(const std::string& card_root);
// The continuous recordings in the date folders below the Rec folder.
ListFill FillNormalList(const std::string& rec_folder);
// The .ts names of the scanner of the folder, in its name order (Event, Parking, a chosen folder).
ListFill FillFolderList(const std::string& folder, const wxFileScanner& scanner);
// One chosen file alone; no row when it is not a .ts file. The file index is kept, nothing is opened.
std::vector<ListRow> FillSingleFile(const std::string& folder, const std::string& name);

// A row for a recording, with its kind letter and date text.
ListRow MakeRow(char kind_letter, std::string name, std::string path);
// Index of the first row whose name is exactly the given one, or -1 (the selection).
int FindRow(const std::vector<ListRow>& rows, const std::string& name);

}  // namespace tarvix
