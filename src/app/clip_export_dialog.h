#pragma once
// The clip export's progress window, drawn in the skin's colours: the clip's name, a progress bar with the
// percentage and the time left, and Cancel. The export runs on a worker thread of its own; the window follows it
// on a timer. It closes itself when the clip is written; after a failure it shows the export's message and Close.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "library/clip_request.h"

class wxSkinButton;
class wxStaticText;

namespace tarvix {

class ClipExportJob;

class ClipExportDialog : public wxDialog {
 public:
  // Called once, as the window goes, with the export's outcome.
  using Finished = std::function<void(const ClipResult& result)>;

  // Starts the export at once and shows the window over `parent`.
  ClipExportDialog(wxWindow* parent, const ClipRequest& request, Finished finished);
  ~ClipExportDialog() override;

  // What the window shows now.
  wxString GetStatusText() const;
  int GetPercent() const { return percent_; }
  bool IsShowingFailure() const { return failed_; }
  wxSkinButton* GetButton() const { return button_; }

 private:
  struct Progress;

  void OnTimer(wxTimerEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  void ShowFailure(const std::string& message);
  void SetButtonLook(const char* name);

  std::shared_ptr<Progress> progress_;
  std::unique_ptr<ClipExportJob> job_;
  Finished finished_;
  ClipResult result_;
  wxTimer timer_;
  wxStaticText* status_ = nullptr;
  wxSkinButton* button_ = nullptr;
  int percent_ = 0;
  bool failed_ = false;
};

}  // namespace tarvix
