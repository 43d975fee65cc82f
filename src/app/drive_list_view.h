#pragma once
// The drive list: the fifth list mode (DRIVES), one row per drive of the card with its start, duration, distance
// and top speed, the figures filled in as the background measuring finds them; a double click plays the drive from
// its start. It has a list and a header of its own in the file list's place, so the four file lists stay as they
// are; the list's slider, buttons and the wheel scroll whichever list is shown.
#include <wx/event.h>

#include <cstdint>
#include <memory>

#include "app/app_context.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "drive/drive_catalog.h"
#include "skin/skin_list_owner.h"

class wxSkinListCtrl;

namespace tarvix {

class Viewer;

class DriveListView : public MainWindowPart, public wxSkinListOwner {
 public:
  // The lists become children of the frame, beside the file list.
  DriveListView(MainWindowParts& parts, Viewer& viewer, DriveCatalog& catalog, AppContext& context);
  ~DriveListView() override;

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  bool IsShown() const { return shown_; }
  // One step of the wheel over the window: true when it scrolled the drive list.
  bool Wheel(int rotation);
  // After the window's layout showed or hid the controls (a pane enlarged or restored): the lists as the mode says.
  void FollowLayout(bool room);
  wxSkinListCtrl& List() { return *list_; }
  // The row of each drive, as shown.
  const DriveCatalog::Contents& Shown() const { return *shown_contents_; }

  // wxSkinListOwner: the drive list's clicks come here.
  void SetSelectedName(const wxString&) override {}
  std::int64_t GetLastListActionTime() const override { return last_action_time_; }
  void SetLastListActionTime(std::int64_t ticks) override { last_action_time_ = ticks; }
  wxEvtHandler* GetListEventHandler() override;

 private:
  void Enter();
  void Leave();
  void PlaceLists();
  void ShowRows();
  void SelectDrivePlaying(const ViewerState& state);
  void OnCatalogChanged();
  void OnOpen(wxCommandEvent& event);
  void OnSelect(wxCommandEvent& event);

  MainWindowParts& parts_;
  Viewer& viewer_;
  DriveCatalog& catalog_;
  AppContext& context_;
  wxSkinListCtrl* header_ = nullptr;
  wxSkinListCtrl* list_ = nullptr;
  bool shown_ = false;
  bool room_ = true;
  std::shared_ptr<const DriveCatalog::Contents> shown_contents_;
  SpeedUnit shown_unit_ = SpeedUnit::kKmh;
  std::shared_ptr<const Drive> selected_for_;
  std::int64_t last_action_time_ = 0;
  int listen_token_ = 0;
};

}  // namespace tarvix
