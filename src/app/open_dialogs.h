#pragma once
// The dialogs that find recordings: the folder browser (start-up card choice and the open-folder command) and the
// open-file dialog. Both are modal, above every other window and centred on the screen.
#include <wx/string.h>

#include <optional>

#include "language/text_catalog.h"

class wxWindow;

namespace tarvix {

inline constexpr const char* kFolderBrowserTitle = N_("Please select a folder:");
inline constexpr const char* kOpenFileMessage = N_("Open Video Files");
// The file dialogs of this platform match patterns case by case; recordings copied from a card may be named .TS.
inline constexpr const char* kOpenFileFilter = N_("Video files (*.ts)|*.ts;*.TS;*.Ts;*.tS");

// The folder the user confirmed, or nothing when cancelled. No folder is preselected.
std::optional<wxString> AskForFolder(wxWindow* owner);

// The file the user confirmed (full path), or nothing when cancelled. Starts in `folder` (may be empty).
std::optional<wxString> AskForRecordingFile(wxWindow* owner, const wxString& folder);

}  // namespace tarvix
