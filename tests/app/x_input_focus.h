#pragma once
// Which X11 window has the keyboard now, as the X server has it: where the next key press goes, whatever the
// toolkit believes its focus is. Kept free of X11 headers so that tests can include it next to the toolkit.
namespace tarvix::test {

// The focus window of the default display, 0 when there is none (or no display); 1 stands for PointerRoot (keys go
// to the window under the pointer).
unsigned long InputFocusWindow();

// Whether `window` is `ancestor` or lies inside it.
bool IsInsideWindow(unsigned long window, unsigned long ancestor);

}  // namespace tarvix::test
