#include "app/saving_part.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/clip_export_dialog.h"
#include "app/file_list_view.h"
#include "app/window_note.h"
#include "app/zoom_view.h"
#include "evidence/clock_zone.h"
#include "language/text_catalog.h"
#include "library/export_copy.h"
#include "playback/snapshot_capture.h"
#include "playback/viewer.h"
#include "settings/user_settings.h"

namespace tarvix {

SavingPart::SavingPart(wxWindow& frame, MainWindowParts& parts, Viewer& viewer, const ZoomView& zoom, WindowNote& note)
    : frame_(frame), parts_(parts), viewer_(viewer), zoom_(zoom), note_(note) {
  // The snapshot folder lies inside the export folder: each call creates one level. Both are made again right
  // before each save, so a folder removed meanwhile comes back.
  export_folder_ = tarvix::MakeExportFolder().path;
  capture_folder_ = MakeCaptureFolder().path;
}

SavingPart::~SavingPart() { delete copy_dialog_; }

bool SavingPart::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kCapture: CaptureSnapshots(); return true;
    case MainCommand::kExport: ExportCurrentRecording(); return true;
    default: return false;
  }
}

SaveFolder SavingPart::MakeExportFolder() {
  const SaveFolder folder = tarvix::MakeExportFolder();
  export_folder_ = folder.path;
  return folder;
}

std::vector<std::string> SavingPart::CaptureSnapshots() {
  // Each picture carries when and where its moment happened.
  const ViewerState state = viewer_.Now();
  const int before = state.front_state, rear_before = viewer_.Channel(1).GetState();
  const auto capturable = [](int state) { return state == kStatePlaying || state == kStatePaused; };
  if (!capturable(before) && !capturable(rear_before)) return {};
  // Right after R the players made anew have no picture for a moment, and paused ones are still on their way to the
  // place: the pictures are taken once they show it (a player that never does is reported missing as before).
  viewer_.WaitForPicturesOfPlace(std::chrono::seconds(10));
  const SaveFolder folder = MakeCaptureFolder();
  capture_folder_ = folder.path;
  const auto report = [&](const std::string& reason) {
    wxMessageBox(wxString::FromUTF8(SnapshotNotSavedMessage(folder.path, reason)), _("capture"),
                 wxOK | wxICON_ERROR, &frame_);
  };
  if (folder.creation_failed) {
    report({});
    return {};
  }
  // Rounded as the playback panel rounds it, so that the note tells the time shown.
  const std::int64_t elapsed_ms = ElapsedMs(state);
  UserSettings settings;
  settings.Load();
  const PngTexts notes = SnapshotNotes(state, elapsed_ms, ClockZoneOfRecording(state.current_path, &settings));
  const std::string shown_name = ToFileName(parts_.txt_filename->GetLabel());
  std::vector<SnapshotOutcome> outcomes;
  {
    // Probing for free numbers must not fill the error log.
    wxLogNull quiet;
    // A zoomed camera saves the part shown beside its whole picture; an adjusted one notes how it is shown.
    outcomes = tarvix::CaptureSnapshots({&viewer_.Channel(0), &viewer_.Channel(1)}, folder.path, shown_name, notes,
                                        {zoom_.ForSnapshot(0), zoom_.ForSnapshot(1)});
  }
  // Told once a press, whichever player's picture is missing.
  std::vector<std::string> names;
  std::string failure = outcomes.empty() ? Tr("no free number is left") : "";
  for (const SnapshotOutcome& outcome : outcomes) {
    names.push_back(outcome.path);
    if (!outcome.zoomed_path.empty()) names.push_back(outcome.zoomed_path);
    if (failure.empty()) failure = outcome.failure;
  }
  if (!failure.empty()) report(failure);
  if (!names.empty()) ShowSavedNote(names.size() > 1 ? _("Snapshots saved") : _("Snapshot saved"), names);
  return names;
}

void SavingPart::ShowSavedNote(const wxString& what, const std::vector<std::string>& files) {
  wxString shown;
  for (const std::string& file : files) {
    if (!shown.empty()) shown += ", ";
    shown += FromFileName(std::filesystem::path(file).filename().string());
  }
  note_.ShowFileNote(what + ": " + shown, files.front());
}

void SavingPart::ShowExportNote(const ClipResult& result, const wxString& what) {
  if (result.outcome == ClipOutcome::kDone && !result.files.empty()) ShowSavedNote(what, result.files);
}

bool SavingPart::ExportCurrentRecording() {
  if (copy_dialog_) {
    copy_dialog_->Raise();
    return false;
  }
  const std::string current_path = viewer_.State().current_path;
  if (current_path.empty()) return false;
  const wxString shown_name = parts_.txt_filename->GetLabel();
  const SaveFolder folder = MakeExportFolder();
  if (folder.creation_failed) {
    wxMessageBox(wxString::Format(_("The recording %s could not be copied to %s."), shown_name,
                                  FromFileName(folder.path)),
                 _("save"), wxOK | wxICON_ERROR, &frame_);
    return false;
  }
  const std::string name = ToFileName(shown_name);
  // Minutes from a card: the copy runs on a worker and this window goes on meanwhile.
  copy_dialog_ = new ClipExportDialog(
      &frame_, _("Export recording"), name,
      [current_path, folder = folder.path, name](const ClipProgressCallback& progress,
                                                 const std::atomic<bool>& cancel) {
        return CopyRecording(current_path, folder, name, progress, cancel);
      },
      [this](const ClipResult& result) {
        copy_dialog_ = nullptr;
        last_copy_result_ = result;
        ShowExportNote(result, _("Recording exported"));
      });
  return true;
}

}  // namespace tarvix
