#pragma once
// The main window: the two video panes, the file list, the playback controls and the telemetry display live in it;
// closing it ends the program.
#include <wx/string.h>

#include "skin/skin_frame.h"

class TarvixApp;

class wxMainFrame : public wxSkinFrame {
 public:
  using wxSkinFrame::wxSkinFrame;

  // Attaches the application object, through which the handlers reach every control. The players' set-up and the
  // export and snapshot folders join this step when playback and export exist.
  void Init(TarvixApp* app);
  TarvixApp* GetApp() const { return app_; }

  // Makes a folder the one whose recordings are listed; the rescan of the folder index joins it with the index.
  void SetFolder(const wxString& folder);
  const wxString& GetCurrentFolder() const { return current_folder_; }

  // Makes a recording current and plays it. Until the main window's controls and players exist there is nothing
  // to show it in, and it does nothing.
  void OpenRecording(const wxString& path, const wxString& name);

 private:
  TarvixApp* app_ = nullptr;
  wxString current_folder_;
};
