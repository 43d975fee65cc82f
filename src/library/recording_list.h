#pragma once
// The main window's list of recordings without the window: the card root, the list mode, the
// current folder with its scanner, the file index and the rows, and the recordings that a fill,
// next and previous open.
#include <optional>
#include <string>
#include <vector>

#include "library/file_list.h"
#include "library/file_scanner.h"

namespace tarvix {

class RecordingList {
 public:
  // Mount point of the card (no trailing '/'); empty when there is none.
  void SetCardRoot(std::string card_root) { card_root_ = std::move(card_root); }
  const std::string& CardRoot() const { return card_root_; }

  ListMode Mode() const { return mode_; }
  const std::string& Folder() const { return folder_; }
  const wxFileScanner& Scanner() const { return scanner_; }
  const FileIndex& Index() const { return index_; }
  const std::vector<ListRow>& Rows() const { return rows_; }

  // Makes the folder current and scans it.
  void SetFolder(const std::string& folder);

  // The four mode buttons. Each lists its part of the card and returns the recording to open
  // (empty when nothing is listed). Without a card root the list is empty.
  Recording ShowAll();
  Recording ShowNormal();
  Recording ShowEvent();
  Recording ShowParking();
  // The open-folder command: the folder's recordings; returns the first to open.
  Recording ShowFolder(const std::string& folder);
  // The open-file command: the one file alone, opened only when the user picks it.
  void ShowFile(const std::string& folder, const std::string& name);
  // The All and Normal lists in three steps, so that reading the card can run on another thread: what the button
  // of `mode` (ModeAll or ModeNormal) lists (nullopt without a card root), the fill itself (any thread, touching
  // nothing here), and taking it, which makes it the list exactly as the button would and returns what to open.
  struct CardFillRequest {
    ListMode mode = ModeAll;
    std::string folder;
  };
  std::optional<CardFillRequest> CardFillOf(ListMode mode) const;
  static ListFill MakeCardFill(const CardFillRequest& request);
  // What the list held before a fill, for its owner to free where it costs the window nothing.
  struct Spent {
    FileIndex index;
    std::vector<ListRow> rows;
    std::vector<std::string> names;
  };
  Recording TakeCardFill(const CardFillRequest& request, ListFill fill, Spent* spent = nullptr);

  // Nothing listed (the card went away); the card root stays as it is.
  void Clear();

  // The path that opening a listed recording uses: the given path in ModeFolder, otherwise the
  // path found for the name on the card.
  std::string PathToOpen(const std::string& path, const std::string& name) const;
  // Path of a name picked in the list (current folder and name), as a double click opens it.
  std::string PathOfPicked(const std::string& name) const;
  // Row of the name, or -1.
  int RowOf(const std::string& name) const { return FindRow(rows_, name); }

  // The recordings after and before the current one, wrapping around; empty when there is none.
  Recording Next(const std::string& current_name) const;
  Recording Previous(const std::string& current_name) const;
  // How many recordings Next goes through before it comes round again (also when no rows are listed, as for a
  // recording opened on its own, which steps through its folder).
  std::size_t StepCount() const { return StepsThroughRows() ? listed_names_.size() : scanner_.Count(); }

 private:
  Recording ShowCardFolder(ListMode mode, const char* folder);
  Recording TakeFill(ListFill fill);
  // All and Normal lists step through their rows; the others through the folder's scanner.
  bool StepsThroughRows() const { return mode_ == ModeAll || mode_ == ModeNormal; }
  std::string PathOfStep(const std::string& name) const;

  std::string card_root_;
  ListMode mode_ = ModeFolder;
  std::string folder_;
  wxFileScanner scanner_;
  FileIndex index_;
  std::vector<ListRow> rows_;
  std::vector<std::string> listed_names_;
};

}  // namespace tarvix
