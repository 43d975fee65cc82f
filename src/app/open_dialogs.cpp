#include "app/open_dialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

namespace tarvix {
namespace {

// Keeps the dialog above the program's own topmost tool windows, in the middle of the screen.
void RaiseAndCentre(wxTopLevelWindow& dialog) {
  dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxSTAY_ON_TOP);
  dialog.CentreOnScreen();
}

}  // namespace

std::optional<wxString> AskForFolder(wxWindow* owner) {
  wxDirDialog dialog(owner, wxGetTranslation(kFolderBrowserTitle), wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  RaiseAndCentre(dialog);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath();
}

std::optional<wxString> AskForRecordingFile(wxWindow* owner, const wxString& folder) {
  wxFileDialog dialog(owner, wxGetTranslation(kOpenFileMessage), folder, wxEmptyString, wxGetTranslation(kOpenFileFilter),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  RaiseAndCentre(dialog);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath();
}

}  // namespace tarvix
