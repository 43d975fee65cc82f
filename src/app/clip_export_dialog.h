#pragma once
// The progress window of a long export (an evidence clip, a recording's copy), drawn in the skin's colours: the
// file's name, a progress bar with the percentage and the time left, and Cancel. The export runs on a worker thread
// of its own, whose reports reach the window through ThenOnWindow. It closes itself when the file is written; after a failure it shows
// the export's message and Close.
#include <wx/dialog.h>

#include <functional>
#include <memory>

#include "clip/clip_request.h"
#include "library/export_job.h"

class wxSkinButton;
class wxStaticText;

namespace tarvix {

class ExportJob;

class ClipExportDialog : public wxDialog {
 public:
  // Called once, as the window goes, with the export's outcome.
  using Finished = std::function<void(const ClipResult& result)>;

  // Starts the clip export at once and shows the window over `parent`.
  ClipExportDialog(wxWindow* parent, const ClipRequest& request, Finished finished);
  // Any other export: `work` runs on a worker thread; the window is titled `title` and names `file_name`.
  ClipExportDialog(wxWindow* parent, const wxString& title, const std::string& file_name, ExportWork work,
                   Finished finished);
  ~ClipExportDialog() override;

  // What the window shows now.
  wxString GetStatusText() const;
  int GetPercent() const { return percent_; }
  bool IsShowingFailure() const { return failed_; }
  wxSkinButton* GetButton() const { return button_; }
  wxString GetFileName() const;

 private:
  // The window without its export.
  ClipExportDialog(wxWindow* parent, const wxString& title, Finished finished);
  void SetFileName(const std::string& name);
  // Starts the export and shows the window.
  void Begin(ExportWork work);

  void ShowProgress(double fraction, double seconds_left);
  void OnDone(const ClipResult& result);
  void OnButton(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  void ShowFailure(const std::string& message);
  void SetButtonLook(const char* name);

  std::unique_ptr<ExportJob> job_;
  Finished finished_;
  ClipResult result_;
  wxStaticText* file_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxSkinButton* button_ = nullptr;
  int percent_ = 0;
  bool failed_ = false;
  bool done_ = false;  // the export has ended (its outcome is in result_)
};

}  // namespace tarvix
