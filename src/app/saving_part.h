#pragma once
// Saving from the main window: snapshots of both cameras into the snapshot folder, the current recording copied into
// the export folder (on a worker, with its progress window), and the note that names what was saved and offers to
// show it in its folder.
#include <wx/string.h>

#include <string>
#include <vector>

#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "clip/clip_request.h"
#include "platform/desktop_folder.h"

class wxWindow;

namespace tarvix {

class ClipExportDialog;
class Viewer;
class WindowNote;
class ZoomView;

class SavingPart : public MainWindowPart {
 public:
  // `frame` is the dialogs' parent.
  SavingPart(wxWindow& frame, MainWindowParts& parts, Viewer& viewer, const ZoomView& zoom, WindowNote& note);
  // A copy still running is cancelled, and its window goes while the part exists.
  ~SavingPart() override;

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState&, const ViewerState&) override {}

  // Snapshots of both players into the capture folder; the names given to them.
  std::vector<std::string> CaptureSnapshots();
  // Starts copying the current recording into the export folder on a worker thread, with its progress window
  // (while one runs, its window comes to the front instead). Nothing happens without a current recording; a copy
  // that fails says why in its window. True when a copy was started.
  bool ExportCurrentRecording();
  ClipExportDialog* GetCopyDialog() const { return copy_dialog_; }
  // The outcome of the last recording copy whose window went.
  const ClipResult& GetLastCopyResult() const { return last_copy_result_; }

  // The export folder made (again) right before a save, and remembered.
  SaveFolder MakeExportFolder();
  // Where exported recordings and snapshots go (each ends with a slash).
  const std::string& GetExportFolder() const { return export_folder_; }
  const std::string& GetCaptureFolder() const { return capture_folder_; }

  // The note that names the saved files (the first is shown in the file manager on request); for an export, only
  // when it was done.
  void ShowSavedNote(const wxString& what, const std::vector<std::string>& files);
  void ShowExportNote(const ClipResult& result, const wxString& what);

 private:
  wxWindow& frame_;
  MainWindowParts& parts_;
  Viewer& viewer_;
  const ZoomView& zoom_;
  WindowNote& note_;
  std::string capture_folder_;  // snapshots
  std::string export_folder_;   // exported recordings
  ClipExportDialog* copy_dialog_ = nullptr;  // the recording's copy running, if any
  ClipResult last_copy_result_;
};

}  // namespace tarvix
