#pragma once
// The application object: the start-up sequence, and the registry of every window and control (grouped per window)
// through which the windows reach each other.
#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/window_parts.h"
#include "platform/cards.h"

class TarvixApp : public wxApp {
 public:
  // Keeps the single command-line argument (a recording path); none, or more than one, are ignored.
  bool Initialize(int& argc, wxChar** argv) override;
  // Builds, skins and lays out every window, then opens the command-line recording. Always succeeds.
  bool OnInit() override;
  // Frees the skin engine.
  int OnExit() override;

  // A recording handed over by a later start of the program (empty: none): the main window comes to the front and
  // plays it, as a recording given on the command line.
  void OpenHandedRecording(const std::string& recording);

  // Makes the map, settings and information windows stay above other windows, without moving or resizing them.
  void RaiseToolWindows();

  const wxString& GetProgramFolder() const { return context_.program_folder; }
  const wxString& GetCommandLineRecording() const { return command_line_recording_; }
  // Where the USB cards are looked for; the format command takes the first one.
  const tarvix::CardSystem& GetCardSystem() const { return context_.card_system; }
  // What the windows are handed instead of globals.
  tarvix::AppContext& Context() { return context_; }

  // The folder of a program path: made absolute ('.', '..' and a leading '~' resolved), without trailing separator.
  static wxString ProgramFolderOf(const wxString& program_path);

  MainWindowParts main_window;
  MapWindowParts map_window;
  SettingsWindowParts settings_window;

 protected:
  // The folder browser that chooses between several cards at start-up; the folder confirmed, or nothing.
  virtual std::optional<std::string> BrowseForCardFolder();

  wxString command_line_recording_;
  tarvix::AppContext context_;

 private:
  void BuildMainWindow();
  void BuildMapWindow();
  void BuildSettingsWindow();
  void LayoutMainWindow();
  // Where the user left the main window the last time, when that is still on a screen; else the centre. The place
  // is kept as the window closes.
  void PlaceMainWindowWhereLeft();
  // The program's icon in every size found.
  wxIconBundle ProgramIcons() const;
  // Finds the card whose recordings the list buttons show, asking the user when there are several.
  void DetectCardRoot();
  void LayoutMapWindow();
  void LayoutSettingsWindow();
  // The map window starts docked against the main window's right edge.
  void PlaceMapWindowBesideMainWindow();
  void OpenCommandLineRecording();
  // Lists the recording's folder and plays it.
  void OpenRecordingPath(const wxString& path);
  // The running program's own file; the first command-line word only when the system cannot tell.
  wxString ProgramPath() const;
};

wxDECLARE_APP(TarvixApp);
