/*
 * Carries out the list commands and keeps the list control in step with the viewer. Choosing a
 * category, folder or file resets the sideways offset and asks the viewer for the recordings. The
 * rows are filled in later by Render, when it sees a new list revision. Scrolling touches only the
 * list and its slider, not the viewer.
 */
#include "app/recording_list_view.h"

#include "app/file_list_view.h"
#include "app/open_dialogs.h"
#include "library/card_discovery.h"
#include "playback/viewer.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_vslider.h"

namespace tarvix {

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

// Only the sideways offset is reset here; the scroll bar goes back to 0 in ShowRows, once the new
// rows are in.
void RecordingListView::StartNewList() { parts_.img_list_listctrl->SetXOffset(0); }

void RecordingListView::AskForFile() {
  // A cancelled dialog returns nothing, and the present list stays as it is.
  if (const auto path = AskForRecordingFile(&owner_, FromFileName(DefaultOpenFolder()))) ShowChosenFile(ToFileName(*path));
}

void RecordingListView::AskForFolder() {
  // The tarvix:: is needed: inside the class the plain name finds this method, which takes no
  // argument, and hides the dialog function.
  if (const auto folder = tarvix::AskForFolder(&owner_)) ShowChosenFolder(ToFileName(*folder));
}

void RecordingListView::ShowChosenFolder(const std::string& folder) {
  StartNewList();
  viewer_.ShowFolder(folder);
}

void RecordingListView::ShowChosenFile(const std::string& path) {
  StartNewList();
  viewer_.ShowFile(path);
}

void RecordingListView::ShowRows() {
  ShowListRows(*parts_.img_list_listctrl, viewer_.Recordings().Rows());
  // A new list starts at its top, and so does its scroll bar.
  parts_.sln_file_list->SetValue(0);
  parts_.sln_file_list->Refresh();
}

void RecordingListView::Render(const ViewerState& state, const ViewerState& previous) {
  const bool new_rows = state.list_revision != previous.list_revision;
  if (new_rows) ShowRows();
  // The selection is set after ShowRows because FindRow has to search the new rows. It is also set
  // again on each open, even when the selected name is the same, since the list's own selection
  // may have moved.
  if (new_rows || state.list_selection != previous.list_selection || state.opens != previous.opens) {
    wxSkinListCtrl& list = *parts_.img_list_listctrl;
    list.SetSelection(list.FindRow(wxSkinListCtrl::kHitColumn, FromFileName(state.list_selection)));
  }
}

// These three methods share their names with the free functions they call, so without tarvix:: the
// calls would not compile.
void RecordingListView::SyncListToSlider() { tarvix::SyncListToSlider(*parts_.img_list_listctrl, *parts_.sln_file_list); }
void RecordingListView::ScrollListUp() { tarvix::ScrollListUp(*parts_.img_list_listctrl, *parts_.sln_file_list); }
void RecordingListView::ScrollListDown() { tarvix::ScrollListDown(*parts_.img_list_listctrl, *parts_.sln_file_list); }

}  // namespace tarvix
