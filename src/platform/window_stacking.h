#pragma once
// Bringing a top-level window to the top of the window order without giving it the keyboard. The toolkit's Raise
// asks the window manager to activate the window, which moves the keyboard focus to it.
class wxWindow;

namespace tarvix {

// Restacks a shown window above its siblings; the window that has the keyboard keeps it.
void RaiseWithoutActivating(wxWindow& window);

}  // namespace tarvix
