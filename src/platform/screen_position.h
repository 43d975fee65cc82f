#pragma once
// Where a shown top-level window is on the screen, asked of the display server. The toolkit's own copy of a
// window's position is only as recent as the last configure event it read, and a window manager that has just
// re-parented a window can report it at its frame's corner.
#include <wx/gdicmn.h>

class wxWindow;

namespace tarvix {

// The screen position of the window's top-left corner: the display server's when the window is shown on the
// screen, else the place it was last moved to.
wxPoint ScreenPositionOf(const wxWindow& window);

}  // namespace tarvix
