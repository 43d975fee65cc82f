#pragma once
// Reads back what the X server shows, and draws skinned windows into bitmaps, so tests can check real pixels.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <ostream>
#include <string>

#include "control_test_support.h"  // SolidImage, ColourText, SendMouse

namespace tarvix::test {

// The colour the screen shows at (x, y); an invalid colour when it cannot be read.
wxColour ScreenPixel(int x, int y);
// The colour at a point given in a window's client coordinates.
wxColour WindowPixel(const wxWindow& window, const wxPoint& client_point);
// Pumps the toolkit until the screen shows the colour at that point of the window (paints are asynchronous).
bool WaitForWindowPixel(const wxWindow& window, const wxPoint& client_point, const wxColour& colour,
                        int timeout_ms = 3000);

// Real pointer input through the X server (XTest), as a user's mouse gives it; each call flushes.
void MovePointer(int screen_x, int screen_y);
void PressLeft();
void ReleaseLeft();
void ClickButton(unsigned int button);  // 1 left, 3 right
// Presses and releases the key of a keysym name such as "c" or "Escape".
void TypeKey(const char* keysym_name);
// Moves the pointer to a point of a window given in client coordinates.
void MovePointerTo(const wxWindow& window, const wxPoint& client_point);

// A bitmap of the size, filled with the colour, with draw called on a memory context over it; returns the image.
wxImage DrawIntoBitmap(const wxSize& size, const wxColour& fill, const std::function<void(wxDC&)>& draw);

}  // namespace tarvix::test

// Colours in test messages as r,g,b.
inline void PrintTo(const wxColour& colour, std::ostream* out) { *out << tarvix::test::ColourText(colour); }
