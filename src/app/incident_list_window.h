#pragma once
// The incident list: every incident of the card, newest first, with its time, kind, severity and place, in a tool
// window beside the main window. A double click (or Enter, or Play) plays from a few seconds before the incident;
// Export clip saves the moments around it.
#include <wx/frame.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "incident/card_incidents.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

namespace tarvix {

class IncidentListWindow : public wxFrame {
 public:
  struct Actions {
    std::function<void(std::size_t row)> play;         // row: the incident's index, newest first
    std::function<void(std::size_t row)> export_clip;
  };
  IncidentListWindow(wxWindow* parent, Actions actions);

  // The card's incidents (null: none yet, being found or, without `finding`, without a card to find them on).
  void ShowIncidents(std::shared_ptr<const CardIncidents> incidents, bool finding = true);
  wxListCtrl& List() { return *list_; }
  wxButton& PlayButton() { return *play_; }
  wxButton& ExportButton() { return *export_; }
  wxString GetStatusText() const;

 private:
  void OnActivated(wxListEvent& event);
  // The row selected, if any.
  long SelectedRow() const;
  void EnableButtons();

  Actions actions_;
  std::shared_ptr<const CardIncidents> incidents_;
  wxListCtrl* list_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxButton* play_ = nullptr;
  wxButton* export_ = nullptr;
};

}  // namespace tarvix
