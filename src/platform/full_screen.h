#pragma once
// Full-screen state for a top-level window of fixed size, with a window manager and without one.
class wxRect;
class wxTopLevelWindow;

namespace tarvix {

// Makes the window cover the whole monitor it is on: the window manager's full-screen state where one grants it
// (window managers keep a fixed-size window at its size, so the window is resizable meanwhile), else the monitor's
// rectangle given to the window directly.
void EnterFullScreen(wxTopLevelWindow& window);
// Leaves full-screen state and gives the window back `place` (position and size), fixed in size again.
void LeaveFullScreen(wxTopLevelWindow& window, const wxRect& place);

}  // namespace tarvix
