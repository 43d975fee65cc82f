#pragma once
// Full-screen and maximised states for top-level windows, also of fixed size, with a window manager and without
// one. Window managers keep a fixed-size window at its size, so the window is resizable while in such a state;
// without a window manager nobody else gives it the monitor's area, so it takes the area itself.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace tarvix {

// What going back to the normal state needs.
struct SavedWindowState {
  wxRect place;             // position (as the screen has it) and size before
  bool fixed_size = false;  // not resizable before
  bool by_hand = false;     // no window manager: the program gave the window its area
  long functions = -1;      // the window functions offered to the window manager before, -1 when none were set
};

// Covers the whole monitor the window is on.
SavedWindowState EnterFullScreen(wxTopLevelWindow& window);
void LeaveFullScreen(wxTopLevelWindow& window, const SavedWindowState& saved);

// Covers the work area of the monitor the window is on (its area less panels and docks).
SavedWindowState Maximize(wxTopLevelWindow& window);
void Unmaximize(wxTopLevelWindow& window, const SavedWindowState& saved);

}  // namespace tarvix
