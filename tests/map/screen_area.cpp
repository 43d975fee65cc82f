#include "screen_area.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarvix::test {

wxImage ScreenArea(const wxRect& screen_rect) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return wxImage();
  wxImage area;
  XWindowAttributes root;
  XGetWindowAttributes(display, DefaultRootWindow(display), &root);
  // Asking for pixels beyond the screen is an error of the X server.
  const bool on_screen = screen_rect.x >= 0 && screen_rect.y >= 0 && screen_rect.width > 0 &&
                         screen_rect.height > 0 && screen_rect.GetRight() < root.width &&
                         screen_rect.GetBottom() < root.height;
  XImage* image = on_screen ? XGetImage(display, DefaultRootWindow(display), screen_rect.x, screen_rect.y,
                                        static_cast<unsigned>(screen_rect.width),
                                        static_cast<unsigned>(screen_rect.height), AllPlanes, ZPixmap)
                            : nullptr;
  if (image) {
    area.Create(screen_rect.width, screen_rect.height);
    for (int y = 0; y < screen_rect.height; ++y) {
      for (int x = 0; x < screen_rect.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        area.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return area;
}

}  // namespace tarvix::test
