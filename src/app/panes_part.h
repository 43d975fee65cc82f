#pragma once
// The two video panes of the main window: their arrangement (which camera has the large pane), the mirrored rear
// camera, and a pane enlarged over the whole screen (the window in full-screen state, the other pane, the controls
// and the tool windows out of the way) and the normal layout brought back.
#include <wx/gdicmn.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "platform/window_states.h"

class wxIconizeEvent;
class wxTopLevelWindow;
class wxWindow;

namespace tarvix {

class Viewer;
class WindowNote;

class PanesPart : public MainWindowPart {
 public:
  // `show_controls(normal)` shows the window's other controls as the normal layout has them, or hides them while
  // a pane fills the screen; `panes_shown` tells whether the state shown has the panes.
  PanesPart(wxTopLevelWindow& frame, MainWindowParts& parts, Viewer& viewer,
            std::function<void(bool normal)> show_controls, std::function<bool()> panes_shown);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState&, const ViewerState&) override {}

  // The tool windows stepped aside while a pane fills the screen or the window is minimised.
  void SetToolWindows(wxWindow* map, wxWindow* settings);
  // The note over the pictures, which follows the enlarged pane.
  void SetNote(WindowNote& note) { note_ = &note; }

  // Swaps the two panes' rectangles and shows both panes.
  void ChangeView();
  bool IsViewSwapped() const { return view_swapped_; }
  // Shows the rear camera mirrored (or not) and remembers the choice for the next run.
  void MirrorRear(bool mirrored);
  // A double click at a client point while something is playing, paused or at its end: the pane under the point
  // fills the screen of the window's monitor; when a pane is enlarged, any double click restores the normal layout
  // at the window's earlier place.
  void ToggleMaximised(const wxPoint& client_point);
  // The same for the large pane, as its key asks.
  void ToggleLargePane();
  bool IsPaneEnlarged() const { return enlarged_pane_ != nullptr; }
  void RestoreNormalLayout();
  // Shows or hides the panes as the state asks (while one pane fills the screen the other stays hidden).
  void ShowVideoPanes(bool show);
  // Where the note over the pictures shows: over the top of the large pane, or of the screen in full screen.
  wxRect NoteArea() const;
  // Minimised, the tool windows go with the window, and come back with it (though not into an enlarged pane).
  void OnIconize(wxIconizeEvent& event);

 private:
  void PlaceVideoPanes();
  void EnlargePane(wxWindow* pane);
  // The pane over the whole screen, the other one hidden.
  void FillScreenWith(wxWindow& pane, wxWindow& other, const wxSize& screen);
  // While a pane fills the screen, the view command shows the other camera there.
  void ShowOtherCameraEnlarged();
  void ShowNormalLayout(bool show);
  void StepToolWindowsAside();
  void BringToolWindowsBack();

  wxTopLevelWindow& frame_;
  MainWindowParts& parts_;
  Viewer& viewer_;
  std::function<void(bool)> show_controls_;
  std::function<bool()> panes_shown_;
  WindowNote* note_ = nullptr;
  wxWindow* map_ = nullptr;
  wxWindow* settings_ = nullptr;
  bool view_swapped_ = false;  // player 0 in the small pane, player 1 in the large one
  // While a pane fills the screen: that pane, the window's place before, and the tool windows put out of the way.
  wxWindow* enlarged_pane_ = nullptr;
  SavedWindowState normal_state_;
  std::vector<std::pair<wxWindow*, wxPoint>> tool_windows_aside_;
};

}  // namespace tarvix
