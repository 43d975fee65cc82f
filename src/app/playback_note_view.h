#pragma once
// A one-line note over the bottom of the front camera's pane: recordings stepped over because they cannot be
// played, and why a command could not run. It tells without stopping anything (no dialog to answer), and stands
// above the video, which the media library draws into a window of its own.
#include <wx/string.h>

#include "app/main_window_part.h"
#include "app/main_window_parts.h"

class wxStaticText;
class wxWindow;

namespace tarvix {

class PlaybackNoteView : public MainWindowPart {
 public:
  explicit PlaybackNoteView(MainWindowParts& parts);

  bool Execute(MainCommand, int) override { return false; }
  void Render(const ViewerState& state, const ViewerState& previous) override;

  // A note of the window's own (a command that cannot run), shown until the viewer has one or another
  // command replaces it; empty clears it.
  void ShowCommandNote(const wxString& text);
  // What the note says now; empty while it is hidden.
  wxString Text() const;

 private:
  void ShowText(const wxString& text);

  MainWindowParts& parts_;
  wxWindow* banner_ = nullptr;
  wxStaticText* text_ = nullptr;
  wxString viewer_note_;
  wxString command_note_;
};

}  // namespace tarvix
