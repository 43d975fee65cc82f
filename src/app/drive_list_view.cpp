/*
 * Shows the card's drives in a list that takes the place of the file list, and plays the one
 * opened. Enter and Leave switch between the two, with shown_ telling which is up and PlaceLists
 * making the windows agree with it. The rows come from a snapshot of the catalog, kept in
 * shown_contents_ so that a row number still finds its drive when it is opened. Catalog news, a
 * change of speed unit and Enter all lead to ShowRows, which rebuilds the rows. Both lists share
 * one slider, so it is reset when they change places.
 */
#include "app/drive_list_view.h"

#include <wx/font.h>
#include <wx/intl.h>

#include "app/file_list_view.h"
#include "app/main_frame.h"
#include "app/then_on_window.h"
#include "app/main_window_controls.h"
#include "drive/drive_texts.h"
#include "language/text_catalog.h"
#include "playback/viewer.h"
#include "skin/list_events.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_vslider.h"

namespace tarvix {
namespace {

// Start, duration, distance, top speed: as wide together as the file list's three columns.
constexpr int kColumns = 4;
constexpr int kColumnWidths[kColumns] = {114, 48, 60, 83};
// N_ only marks the texts for translation; they are translated when the header is built.
const char* const kHeaderTexts[kColumns] = {N_("Start"), N_("Length"), N_("Distance"), N_("Top speed")};
const wxColour kRowBackground(52, 52, 52);
const wxColour kHeaderBackground(61, 61, 61);

wxSkinListItem Cell(int column, const wxString& text, const wxFont& font, const wxColour& background) {
  wxSkinListItem cell;
  cell.width = kColumnWidths[column];
  cell.height = kListCellHeight;
  cell.font = font;
  cell.text = text;
  cell.background = background;
  cell.foreground = *wxWHITE;
  return cell;
}

// Lists start hidden; PlaceLists shows them when there is room and the drives are wanted.
wxSkinListCtrl* NewList(wxWindow* parent, const char* name) {
  auto* list = new wxSkinListCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, name);
  list->SetBackgroundColour(kRowBackground);
  list->Hide();
  return list;
}

}  // namespace

DriveListView::DriveListView(MainWindowParts& parts, Viewer& viewer, DriveCatalog& catalog, AppContext& context)
    : parts_(parts), viewer_(viewer), catalog_(catalog), context_(context), shown_contents_(catalog.Get()) {
  header_ = NewList(parts_.frame, "drive_list_header");
  header_->Disable();  // the header takes no clicks
  const wxFont header_font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  for (int column = 0; column < kColumns; ++column)
    header_->AddColumn(Cell(column, " " + wxGetTranslation(kHeaderTexts[column]), header_font, kHeaderBackground));
  list_ = NewList(parts_.frame, "drive_list");
  list_->SetColumnCount(kColumns);
  list_->SetHitColumn(kColumns - 1);  // the whole row
  list_->SetOwner(this);
  list_->Bind(EVT_LIST_OPEN, &DriveListView::OnOpen, this);
  list_->Bind(EVT_LIST_SELECT, &DriveListView::OnSelect, this);
  // The catalog tells on its own thread; the news goes over to the GUI thread.
  listen_token_ = catalog_.Listen(ThenOnWindow(*list_, [this] { OnCatalogChanged(); }));
}

// Ends the catalog's calls before the list they report to is given up.
DriveListView::~DriveListView() { catalog_.StopListening(listen_token_); }

wxEvtHandler* DriveListView::GetListEventHandler() { return list_->GetEventHandler(); }

// Returning false after Leave lets the command go on to the part that carries it out. Scroll
// commands are taken only while the drives are shown; otherwise they are the file list's.
bool DriveListView::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kDrives: Enter(); return true;
    // The other lists and the open commands take the file list's place back, then do what they always did.
    case MainCommand::kAllFiles:
    case MainCommand::kNormal:
    case MainCommand::kEvent:
    case MainCommand::kParking:
    case MainCommand::kFileOpen:
    case MainCommand::kFolderOpen: Leave(); return false;
    case MainCommand::kScrollList:
      if (!shown_) return false;
      SyncListToSlider(*list_, *parts_.sln_file_list);
      return true;
    case MainCommand::kListUp:
    case MainCommand::kListDown:
      if (!shown_) return false;
      return Wheel(command == MainCommand::kListUp ? 1 : -1);
    default: return false;
  }
}

// Only the sign of the rotation counts, and a rotation of 0 is taken without scrolling.
bool DriveListView::Wheel(int rotation) {
  if (!shown_) return false;
  if (rotation > 0) ScrollListUp(*list_, *parts_.sln_file_list);
  if (rotation < 0) ScrollListDown(*list_, *parts_.sln_file_list);
  return true;
}

void DriveListView::Enter() {
  // Without a card root from the viewer's recordings, the one in the context is used.
  const std::string& card = viewer_.Recordings().CardRoot();
  // Each press looks at the card again, as the other lists do; what was measured of unchanged drives stays.
  catalog_.Use(card.empty() ? context_.location.card_root : card, true, true);
  shown_ = true;
  PlaceLists();
  // Forgetting the contents makes ShowRows rebuild even if the catalog still holds the same
  // snapshot, and makes it treat the drives as new, so the drive playing gets selected.
  shown_contents_ = nullptr;
  ShowRows();
  parts_.sln_file_list->SetValue(0);
  parts_.sln_file_list->Refresh();
}

void DriveListView::Leave() {
  if (!shown_) return;
  shown_ = false;
  PlaceLists();
  // The slider was following the drive list, so the file list and the slider both go back to the
  // top to agree.
  parts_.img_list_listctrl->SetTopRow(0);
  parts_.sln_file_list->SetValue(0);
  parts_.sln_file_list->Refresh();
}

void DriveListView::FollowLayout(bool room) {
  room_ = room;
  PlaceLists();
}

void DriveListView::PlaceLists() {
  // In the file list's place as the skin (and the window's layout) put it.
  header_->SetSize(parts_.img_list_title_listctrl->GetRect());
  list_->SetSize(parts_.img_list_listctrl->GetRect());
  header_->Show(room_ && shown_);
  list_->Show(room_ && shown_);
  // Without room, the file list's own visibility is left alone.
  if (room_) {
    parts_.img_list_title_listctrl->Show(!shown_);
    parts_.img_list_listctrl->Show(!shown_);
  }
}

// News that comes while the list is hidden is not drawn; Enter builds the rows afresh.
void DriveListView::OnCatalogChanged() {
  if (shown_) ShowRows();
}

void DriveListView::ShowRows() {
  // Snapshots are compared by pointer, so the same one in the same unit costs no rebuild.
  const std::shared_ptr<const DriveCatalog::Contents> contents = catalog_.Get();
  if (contents == shown_contents_ && shown_unit_ == context_.speed_unit) return;
  // Worked out before shown_contents_ is replaced below. The drives count as the same when the
  // card root and their number agree.
  const bool same_drives = shown_contents_ && shown_contents_->card_root == contents->card_root &&
                           shown_contents_->drives.size() == contents->drives.size();
  shown_contents_ = contents;
  shown_unit_ = context_.speed_unit;
  // Read before Clear, so that the place and the selection can be put back once the rows are there
  // again.
  const int top = list_->GetTopRow(), selection = list_->GetSelection();
  list_->Clear();
  list_->SetBottomAligned(false);
  list_->ReserveRows(contents->drives.size());
  const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  for (const DriveCatalog::Entry& entry : contents->drives) {
    const wxSkinListItem cells[kColumns] = {
        Cell(0, wxString::FromUTF8(" " + DriveStartText(*entry.drive)), font, kRowBackground),
        Cell(1, wxString::FromUTF8(" " + DriveDurationText(entry.drive->DurationMs())), font, kRowBackground),
        Cell(2, wxString::FromUTF8(" " + DriveDistanceText(entry.figures, shown_unit_)), font, kRowBackground),
        Cell(3, wxString::FromUTF8(" " + DriveTopSpeedText(entry.figures, shown_unit_)), font, kRowBackground)};
    list_->AddRow(kColumns, cells);
  }
  // Figures coming in keep the list where the user left it.
  if (same_drives) {
    list_->SetTopRow(top);
    list_->SetSelection(selection);
  } else {
    parts_.sln_file_list->SetValue(0);
    parts_.sln_file_list->Refresh();
    // Another set of drives: the old selection means nothing here, so the row of the drive playing
    // is looked up anew.
    selected_for_ = nullptr;
    SelectDrivePlaying(viewer_.State());
  }
  list_->Refresh(false);
}

void DriveListView::Render(const ViewerState& state, const ViewerState& previous) {
  // A new file list (a card put in or taken out, a folder dropped) is what the user now looks at.
  if (shown_ && state.list_revision != previous.list_revision) Leave();
  if (!shown_) return;
  // The distances and top speeds are texts in the chosen unit, so a change of unit needs new rows.
  if (shown_unit_ != context_.speed_unit) ShowRows();
  // The selection follows the viewer only when the drive changes; a row the user selects meanwhile
  // stays selected at later renders.
  if (state.drive != selected_for_) SelectDrivePlaying(state);
}

// The drive is remembered even when it has no row, so that Render does not look for it each time.
void DriveListView::SelectDrivePlaying(const ViewerState& state) {
  selected_for_ = state.drive;
  if (!state.drive || !shown_contents_) return;
  if (const std::optional<std::size_t> row = shown_contents_->IndexOf(*state.drive))
    list_->SetSelection(static_cast<int>(*row));
}

void DriveListView::OnSelect(wxCommandEvent& event) { list_->SetSelection(event.GetInt()); }

// The row is checked against the snapshot shown, and an open outside it does nothing.
void DriveListView::OnOpen(wxCommandEvent& event) {
  const int row = event.GetInt();
  if (!shown_contents_ || row < 0 || static_cast<std::size_t>(row) >= shown_contents_->drives.size()) return;
  list_->SetSelection(row);
  // Set before playing starts, so that the next Render finds this drive already selected.
  selected_for_ = shown_contents_->drives[static_cast<std::size_t>(row)].drive;
  viewer_.PlayDrive(selected_for_, 0);
}

}  // namespace tarvix
