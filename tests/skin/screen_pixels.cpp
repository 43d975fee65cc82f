/*
 * Talks to the X server over connections of its own, apart from the toolkit's, to read screen
 * pixels and to inject pointer and key input. Each helper opens the display, does its work and
 * closes it again, so no state is kept between calls. The toolkit sees injected input only once
 * its events are pumped, and paints also arrive late, so tests wait with WaitForWindowPixel
 * instead of reading once.
 */
#include "screen_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <wx/dcmemory.h>

#include "support/gui_helpers.h"

namespace tarvix::test {

wxColour ScreenPixel(int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return wxColour();
  wxColour colour;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  // XGetImage on an area outside the root window raises an X error, which by default ends the
  // process, so the bounds are checked first.
  if (x >= 0 && y >= 0 && x < attributes.width && y < attributes.height) {
    if (XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap)) {
      const unsigned long pixel = XGetPixel(image, 0, 0);
      // Expects eight bits per channel with red highest: 0x0000FF reads as 0,0,255.
      colour.Set((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return colour;
}

wxColour WindowPixel(const wxWindow& window, const wxPoint& client_point) {
  const wxPoint screen = window.ClientToScreen(client_point);
  return ScreenPixel(screen.x, screen.y);
}

bool WaitForWindowPixel(const wxWindow& window, const wxPoint& client_point, const wxColour& colour,
                        int timeout_ms) {
  return PumpUntil([&] { return WindowPixel(window, client_point) == colour; }, timeout_ms);
}

namespace {

template <typename Action>
void WithDisplay(Action action) {
  // Without a display the action is skipped silently, and the test then fails on the effect it
  // waits for.
  if (Display* display = XOpenDisplay(nullptr)) {
    action(display);
    XFlush(display);
    XCloseDisplay(display);
  }
}

}  // namespace

void MovePointer(int screen_x, int screen_y) {
  // The -1 means the screen the pointer is on.
  WithDisplay([&](Display* display) { XTestFakeMotionEvent(display, -1, screen_x, screen_y, CurrentTime); });
}

void PressLeft() {
  WithDisplay([](Display* display) { XTestFakeButtonEvent(display, 1, True, CurrentTime); });
}

void ReleaseLeft() {
  WithDisplay([](Display* display) { XTestFakeButtonEvent(display, 1, False, CurrentTime); });
}

void ClickButton(unsigned int button) {
  WithDisplay([&](Display* display) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  });
}

void TypeKey(const char* keysym_name) {
  WithDisplay([&](Display* display) {
    // Only the key itself is pressed, without modifiers, so a name that needs Shift gives the
    // unshifted character.
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysym_name));
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
  });
}

void MovePointerTo(const wxWindow& window, const wxPoint& client_point) {
  const wxPoint screen = window.ClientToScreen(client_point);
  MovePointer(screen.x, screen.y);
}

wxImage DrawIntoBitmap(const wxSize& size, const wxColour& fill, const std::function<void(wxDC&)>& draw) {
  // A fixed depth of 24 keeps the bitmap without an alpha channel, whatever the screen uses.
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(fill));
    dc.Clear();
    draw(dc);
  }
  return bitmap.ConvertToImage();
}

}  // namespace tarvix::test
