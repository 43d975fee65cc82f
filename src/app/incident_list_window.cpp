/*
 * Shows the card's incidents in a table and hands the chosen one to the caller's actions for
 * playing or exporting. A row's number is also the incident's index in the list last given to
 * ShowIncidents, and the actions receive that number. Each new list replaces all rows, with the
 * selection carried over by what the incident is rather than by its row. The buttons follow the
 * selection and are updated after every refill.
 */
#include "app/incident_list_window.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <optional>
#include <string>
#include <utility>

#include "incident/incident_texts.h"
#include "language/text_catalog.h"

namespace tarvix {
namespace {

// The values are column numbers of the list control, so their order must match the AppendColumn
// calls in the constructor.
enum Column { kTime, kKind, kSeverity, kPlace, kRecording };

// Without a slash the search gives npos, and adding 1 wraps it to 0, so the whole text is
// returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

// Floating on the parent requires a parent that is not null. The controls belong to their parent
// windows, which destroy them; the pointers kept here own nothing.
IncidentListWindow::IncidentListWindow(wxWindow* parent, Actions actions)
    : wxFrame(parent, wxID_ANY, _("Incidents"), wxDefaultPosition, wxSize(720, 360),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      actions_(std::move(actions)) {
  auto* panel = new wxPanel(this);
  list_ = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
  list_->AppendColumn(_("Time"), wxLIST_FORMAT_LEFT, 170);
  list_->AppendColumn(_("Kind"), wxLIST_FORMAT_LEFT, 130);
  list_->AppendColumn(_("Severity"), wxLIST_FORMAT_RIGHT, 70);
  list_->AppendColumn(_("Place"), wxLIST_FORMAT_LEFT, 160);
  list_->AppendColumn(_("Recording"), wxLIST_FORMAT_LEFT, 180);
  status_ = new wxStaticText(panel, wxID_ANY, _("Finding incidents…"));
  play_ = new wxButton(panel, wxID_ANY, _("Play"));
  play_->SetToolTip(_("Play from a few seconds before the incident (or a double click)"));
  export_ = new wxButton(panel, wxID_ANY, _("Export clip"));
  export_->SetToolTip(_("A clip from 10 seconds before the incident to 10 seconds after it"));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(status_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  buttons->Add(play_, 0, wxRIGHT, 4);
  buttons->Add(export_, 0);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list_, 1, wxEXPAND | wxALL, 4);
  column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
  panel->SetSizer(column);
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &IncidentListWindow::OnActivated, this);
  list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { EnableButtons(); });
  list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { EnableButtons(); });
  play_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // The row is tested before the cast, because -1 for no selection would become a huge index. An
    // action left empty is simply not called.
    if (SelectedRow() >= 0 && actions_.play) actions_.play(static_cast<std::size_t>(SelectedRow()));
  });
  export_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (SelectedRow() >= 0 && actions_.export_clip) actions_.export_clip(static_cast<std::size_t>(SelectedRow()));
  });
  // Closed, it only hides: the main window keeps it, and a clip started from it stays its child.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    // When the close cannot be refused, the event goes on to the default handling, which destroys
    // the window.
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    Hide();
  });
  EnableButtons();
}

void IncidentListWindow::ShowIncidents(std::shared_ptr<const CardIncidents> incidents, bool finding) {
  // Lists are compared by pointer, so a changed list must arrive as a new object to be shown. Null
  // always goes through, since the status text may change with `finding` alone.
  if (incidents == incidents_ && incidents) return;
  // The row chosen stays chosen while more incidents come in.
  std::optional<std::pair<std::int64_t, IncidentKind>> chosen;
  // Read while the old list and its rows are still in place, as the row number means nothing
  // afterwards. If three newer incidents arrive above row 2, the same incident is found again at
  // row 5, by its time and kind.
  if (incidents_ && SelectedRow() >= 0 && static_cast<std::size_t>(SelectedRow()) < incidents_->incidents.size()) {
    const Incident& was = incidents_->incidents[static_cast<std::size_t>(SelectedRow())].incident;
    chosen.emplace(IncidentClockMs(was), was.kind);
  }
  incidents_ = std::move(incidents);
  list_->DeleteAllItems();
  if (!incidents_) {
    status_->SetLabel(finding ? _("Finding incidents…") : _("No card: its incidents are found once its list is shown"));
    EnableButtons();
    return;
  }
  // Rows go in one by one in the list's own order, without skipping or sorting, which keeps row
  // number and incident index equal.
  long row = 0;
  for (const CardIncident& found : incidents_->incidents) {
    const Incident& incident = found.incident;
    list_->InsertItem(row, wxString::FromUTF8(IncidentClockText(incident)));
    list_->SetItem(row, kKind, wxString::FromUTF8(Tr(IncidentKindText(incident.kind))));
    list_->SetItem(row, kSeverity, wxString::FromUTF8(IncidentSeverityText(incident)));
    list_->SetItem(row, kPlace, wxString::FromUTF8(IncidentPlaceText(incident)));
    list_->SetItem(row, kRecording, wxString::FromUTF8(FileNameOf(incident.recording)));
    if (chosen && chosen->first == IncidentClockMs(incident) && chosen->second == incident.kind) {
      list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
      // Cleared after the first match, so a second incident with the same time and kind does not
      // take the selection. If nothing matches, no row is selected.
      chosen.reset();
    }
    ++row;
  }
  const std::size_t count = incidents_->incidents.size();
  wxString status = wxString::Format(_("Incidents found: %zu"), count);
  // The count text is wrapped in a second format, giving for instance "Incidents found: 12, still
  // finding…" until the list is complete.
  if (!incidents_->complete) status = wxString::Format(_("%s, still finding…"), status);
  status_->SetLabel(status);
  EnableButtons();
}

wxString IncidentListWindow::GetStatusText() const { return status_->GetLabel(); }

void IncidentListWindow::OnActivated(wxListEvent& event) {
  // Takes the row from the event, so it plays the row that was activated without asking for the
  // selection.
  if (event.GetIndex() >= 0 && actions_.play) actions_.play(static_cast<std::size_t>(event.GetIndex()));
}

// Starting from -1 makes the search include row 0; the result is -1 when nothing is selected.
long IncidentListWindow::SelectedRow() const { return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

void IncidentListWindow::EnableButtons() {
  const bool selected = SelectedRow() >= 0;
  play_->Enable(selected);
  export_->Enable(selected);
}

}  // namespace tarvix
