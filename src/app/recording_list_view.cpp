/*
 * Turns list commands into viewer calls and fills the list control when the viewer's state brings
 * a new list revision. Render() stores that revision and calls ShowRows(), which sets the old
 * cells aside and adds the first page at once. AppendRowsFrom() then arms a one-shot timer for
 * each further page, and the same steps free the old cells. Each step carries the revision it was
 * made for, so one left over from an older list does nothing.
 */
#include "app/recording_list_view.h"

#include <filesystem>
#include <utility>

#include "app/file_list_view.h"
#include "app/open_dialogs.h"
#include "library/card_discovery.h"
#include "playback/viewer.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_vslider.h"

namespace tarvix {

void RecordingListView::NextPage::Start(std::function<void()> step) {
  step_ = std::move(step);
  StartOnce(1);
}

void RecordingListView::NextPage::Notify() {
  // The step is moved out before it runs, because it may call Start() and store its successor in
  // step_. Clearing step_ after the call would lose that next page.
  if (step_) std::exchange(step_, nullptr)();
}

RecordingListView::RecordingListView(MainWindowParts& parts, Viewer& viewer, wxWindow& owner)
    : parts_(parts), viewer_(viewer), owner_(owner) {}

bool RecordingListView::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kAllFiles: StartNewList(); viewer_.ShowAll(); return true;
    case MainCommand::kNormal: StartNewList(); viewer_.ShowNormal(); return true;
    case MainCommand::kEvent: StartNewList(); viewer_.ShowEvent(); return true;
    case MainCommand::kParking: StartNewList(); viewer_.ShowParking(); return true;
    case MainCommand::kFileOpen: AskForFile(); return true;
    case MainCommand::kFolderOpen: AskForFolder(); return true;
    case MainCommand::kScrollList: SyncListToSlider(); return true;
    case MainCommand::kListUp: ScrollListUp(); return true;
    case MainCommand::kListDown: ScrollListDown(); return true;
    default: return false;
  }
}

void RecordingListView::StartNewList() { parts_.img_list_listctrl->SetXOffset(0); }

void RecordingListView::AskForFile() {
  if (const auto path = AskForRecordingFile(&owner_, FromFileName(DefaultOpenFolder()))) ShowChosenFile(ToFileName(*path));
}

void RecordingListView::AskForFolder() {
  // The qualified name picks the free function; without it the call would find this member again.
  if (const auto folder = tarvix::AskForFolder(&owner_)) ShowChosenFolder(ToFileName(*folder));
}

void RecordingListView::ShowChosenFolder(const std::string& folder) {
  TakeCardOfFolder(folder);
  StartNewList();
  viewer_.ShowFolder(folder);
}

void RecordingListView::ShowChosenFile(const std::string& path) {
  TakeCardOfFolder(std::filesystem::path(path).parent_path().string());
  StartNewList();
  viewer_.ShowFile(path);
}

void RecordingListView::TakeCardOfFolder(const std::string& folder) {
  const std::string card_root = CardRootOfLayoutFolder(folder);
  if (!card_root.empty() && card_found_) card_found_(card_root);
}

void RecordingListView::ShowRows() {
  wxSkinListCtrl& list = *parts_.img_list_listctrl;
  // The old cells are moved out rather than destroyed here, so replacing a long list does not pay
  // for freeing all of them at once.
  for (std::vector<wxSkinListItem>& column : list.ClearAndTakeCells())
    if (!column.empty()) retired_cells_.push_back(std::move(column));
  ClearListRows(list);
  // Room for the whole list at once: growing it page by page copied every cell so far at each doubling.
  list.ReserveRows(viewer_.Recordings().Rows().size());
  AppendRowsFrom(shown_revision_, 0);
  // A new list starts at its top, and so does its scroll bar.
  parts_.sln_file_list->SetValue(0);
  parts_.sln_file_list->Refresh();
}

void RecordingListView::AppendRowsFrom(std::uint64_t revision, std::size_t from) {
  // About 5 ms of the window's time each.
  constexpr std::size_t kRowsPerPage = 3000;
  if (revision != shown_revision_) return;
  const std::vector<ListRow>& rows = viewer_.Recordings().Rows();
  wxSkinListCtrl& list = *parts_.img_list_listctrl;
  // For 7000 rows the calls start at 0, 3000 and 6000. The end of the range can pass the last row,
  // and so can its start when only retired cells remain to be freed, so AppendListRows() must
  // accept both.
  AppendListRows(list, rows, from, from + kRowsPerPage);
  FreeRetiredPage();
  if (from + kRowsPerPage < rows.size() || !retired_cells_.empty()) {
    // A timer, not a queued call: the toolkit runs every queued call before it looks at input or the screen again.
    next_page_.Start([this, revision, from] { AppendRowsFrom(revision, from + kRowsPerPage); });
  } else if (from > 0) {
    // The row to show selected may have come in a later page.
    list.SetSelection(list.FindRow(wxSkinListCtrl::kHitColumn, FromFileName(viewer_.State().list_selection)));
  }
}

void RecordingListView::FreeRetiredPage() {
  constexpr std::size_t kCellsPerPage = 9000;
  std::size_t freed = 0;
  // Works from the back, so erasing shifts no cells. With columns of 7000 cells, one call empties
  // the last column and takes 2000 from the one before it, leaving 5000 there for the next call.
  while (!retired_cells_.empty() && freed < kCellsPerPage) {
    std::vector<wxSkinListItem>& column = retired_cells_.back();
    const std::size_t take = std::min(column.size(), kCellsPerPage - freed);
    column.erase(column.end() - static_cast<std::ptrdiff_t>(take), column.end());
    freed += take;
    if (column.empty()) retired_cells_.pop_back();
  }
}

void RecordingListView::Render(const ViewerState& state, const ViewerState& previous) {
  const bool new_rows = state.list_revision != previous.list_revision;
  if (new_rows) {
    shown_revision_ = state.list_revision;
    ShowRows();
  }
  // New rows need the selection set again even if its name is unchanged. At this point only the
  // first page is filled; AppendRowsFrom() repeats the search after the last one.
  if (new_rows || state.list_selection != previous.list_selection || state.opens != previous.opens) {
    wxSkinListCtrl& list = *parts_.img_list_listctrl;
    list.SetSelection(list.FindRow(wxSkinListCtrl::kHitColumn, FromFileName(state.list_selection)));
  }
}

void RecordingListView::SyncListToSlider() { tarvix::SyncListToSlider(*parts_.img_list_listctrl, *parts_.sln_file_list); }
void RecordingListView::ScrollListUp() { tarvix::ScrollListUp(*parts_.img_list_listctrl, *parts_.sln_file_list); }
void RecordingListView::ScrollListDown() { tarvix::ScrollListDown(*parts_.img_list_listctrl, *parts_.sln_file_list); }

}  // namespace tarvix
