/*
 * Answers questions about windows and pixels by asking the X server directly. Functions that talk
 * to the server open a connection of their own through OpenDisplay and close it on return, so no
 * state is kept between calls and the toolkit's own connection is not used. X11WindowOfWidget is
 * the exception: it takes the id from GDK, which the functions that want a window id can then use.
 * IgnoredXErrors, where used, is declared after the connection, so the previous error handler is
 * back before the connection closes.
 */
#include "support/x11_windows.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include "support/x11_display.h"

namespace tarvix::test {
namespace {

// A null name makes Xlib use the DISPLAY environment variable, so an empty string means the
// default display. The pointer is null when no connection can be made, and callers must check that
// before using it.
DisplayPtr OpenDisplay(const std::string& name = {}) {
  return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

// Reads the UTF-8 title first and falls back to WM_NAME. The result is empty when the window has
// neither, which Collect takes as a reason to leave the window out.
std::string Utf8Title(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::string title;
  // The length 1024 counts 32-bit units, so at most 4096 bytes of a title are read. A property
  // that is missing or of another type yields no bytes, and the fallback below gets its turn.
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &remaining,
                         &data) == Success && data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// Xlib allocates both strings of the hint and the caller must free them, including the class part
// that is not used here. The name is copied before its memory is released.
std::string ClassName(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return {};
  std::string name = hint.res_name ? hint.res_name : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return name;
}

// Walks the tree depth first: a window is listed before its descendants, and siblings come in
// stacking order from bottom to top.
void Collect(Display* display, Window window, std::vector<X11WindowInfo>& out) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    std::string title = Utf8Title(display, window);
    if (!title.empty()) {
      X11WindowInfo info;
      info.id = window;
      info.title = std::move(title);
      info.class_name = ClassName(display, window);
      Window child = 0;
      // The attributes give a position relative to the parent, which may be a window manager's
      // frame. Translating the window's own origin (0, 0) to the root gives the place on the
      // screen at any depth.
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &info.x, &info.y, &child);
      info.width = attributes.width;
      info.height = attributes.height;
      info.popup = attributes.override_redirect != False;
      out.push_back(std::move(info));
    }
  }
  // The children are visited even when this window was not listed, because a titled window often
  // sits inside an untitled frame.
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // A window that vanished since its parent was queried ends only this branch; the rest of the
  // walk goes on.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) Collect(display, children[i], out);
  if (children) XFree(children);
}

}  // namespace

std::vector<X11WindowInfo> ViewableTitledWindows(const std::string& display_name) {
  std::vector<X11WindowInfo> windows;
  DisplayPtr display = OpenDisplay(display_name);
  if (!display) return windows;
  // The error handler belongs to the whole process, so errors on other connections are swallowed
  // too while this object lives.
  IgnoredXErrors ignored;
  Collect(display.get(), DefaultRootWindow(display.get()), windows);
  // Waits until the server has handled every request, so that errors still on their way arrive
  // while they are ignored and not after the old handler is back.
  XSync(display.get(), False);
  return windows;
}

std::optional<std::pair<int, int>> ScreenSize() {
  DisplayPtr display = OpenDisplay();
  if (!display) return std::nullopt;
  const int screen = DefaultScreen(display.get());
  return std::make_pair(DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen));
}

// Fills in only the id, position and size; title, class name and popup keep their defaults.
std::optional<X11WindowInfo> ViewableWindow(unsigned long window) {
  DisplayPtr display = OpenDisplay();
  if (!display) return std::nullopt;
  IgnoredXErrors ignored;
  XWindowAttributes attributes;
  const bool known = XGetWindowAttributes(display.get(), window, &attributes) != 0;
  XSync(display.get(), False);
  if (!known || attributes.map_state != IsViewable) return std::nullopt;
  X11WindowInfo info;
  info.id = window;
  Window child = 0;
  XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, &info.x, &info.y, &child);
  info.width = attributes.width;
  info.height = attributes.height;
  return info;
}

namespace {

// The child of the root window that holds `window` (itself without a window manager, else the manager's frame).
Window TopLevelAncestor(Display* display, Window window) {
  // Climbs one parent at a time until the parent is the root. With a client inside a frame, the
  // first pass moves to the frame and the second returns it. The parent is 0 only when the root
  // itself was passed in, which is then returned.
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

}  // namespace

unsigned long X11WindowOfWidget(void* gtk_widget) {
  if (!gtk_widget) return 0;
  GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(gtk_widget));
  // GDK can run on other backends such as Wayland, where a window has no X id, so the backend is
  // checked before asking. A widget that is not yet realised has no GdkWindow and gives 0 as well.
  return window && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
}

// Only children of the root are stacked against each other here, so both windows are first
// replaced by their top-level ancestors. Two windows inside the same frame get equal indices, and
// the answer is false.
bool IsStackedAbove(unsigned long upper, unsigned long lower) {
  const DisplayPtr display = OpenDisplay();
  if (!display) return false;
  const Window upper_top = TopLevelAncestor(display.get(), upper);
  const Window lower_top = TopLevelAncestor(display.get(), lower);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count)) return false;
  // Bottom to top.
  int upper_index = -1, lower_index = -1;
  // With root children A, B, C and the windows in C and A, the indices become 2 and 0, so the
  // first is above. An index left at -1 means the window was not found.
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == upper_top) upper_index = static_cast<int>(i);
    if (children[i] == lower_top) lower_index = static_cast<int>(i);
  }
  if (children) XFree(children);
  return upper_index >= 0 && lower_index >= 0 && upper_index > lower_index;
}

bool SendCloseRequest(unsigned long window, const std::string& display_name) {
  DisplayPtr display = OpenDisplay(display_name);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  // Format 32 selects the array of longs in the event, which is why the atom and the time go into
  // data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // so no window manager has to take part.
  const Status sent = XSendEvent(display.get(), window, False, NoEventMask, &event);
  // Pushes the event out and waits for the server before the connection closes. A true result says
  // that the event was sent, not that the program closed its window.
  XSync(display.get(), False);
  return sent != 0;
}

namespace {

// One colour channel of a pixel, scaled to 0..255.
int Channel(unsigned long pixel, unsigned long mask) {
  // A visual without colour masks gives 0 for every channel; without this check the search for the
  // lowest set bit would never find one.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // The largest value the channel can hold. For mask 0xF800 the shift is 11 and the top 31, so a
  // channel value of 16 becomes 16 * 255 / 31 = 131, rounded down.
  const unsigned long top = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

std::optional<Rgb> WindowColourAround(unsigned long window, int x, int y, const std::string& display_name) {
  constexpr int kHalf = 20;
  DisplayPtr display = OpenDisplay(display_name);
  if (!display) return std::nullopt;
  IgnoredXErrors ignored;
  XWindowAttributes attributes;
  // The whole square must lie inside the window. In a window 100 pixels wide, x may run from 20 to
  // 79: at 80 the right edge would need column 100.
  if (!XGetWindowAttributes(display.get(), window, &attributes) || attributes.map_state != IsViewable ||
      x - kHalf < 0 || y - kHalf < 0 || x + kHalf >= attributes.width || y + kHalf >= attributes.height) {
    return std::nullopt;
  }
  // The request fails, giving a null image, when part of the square lies off the screen even
  // though it is inside the window.
  XImage* image = XGetImage(display.get(), window, x - kHalf, y - kHalf, 2 * kHalf + 1, 2 * kHalf + 1, AllPlanes,
                            ZPixmap);
  XSync(display.get(), False);
  if (!image) return std::nullopt;
  const Visual* visual = attributes.visual;
  long red = 0, green = 0, blue = 0, count = 0;
  for (int row = 0; row < image->height; ++row) {
    for (int column = 0; column < image->width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      red += Channel(pixel, visual->red_mask);
      green += Channel(pixel, visual->green_mask);
      blue += Channel(pixel, visual->blue_mask);
      ++count;
    }
  }
  XDestroyImage(image);
  // The image holds 41 * 41 = 1681 pixels, so the count is never zero here; the means are rounded
  // down.
  return Rgb{static_cast<int>(red / count), static_cast<int>(green / count), static_cast<int>(blue / count)};
}

std::optional<Rgb> ScreenColourAround(int x, int y) {
  DisplayPtr display = OpenDisplay();
  if (!display) return std::nullopt;
  const unsigned long root = DefaultRootWindow(display.get());
  // The root window belongs to the server, so its id stays valid after this connection closes and
  // can be used on the one opened next.
  display.reset();
  return WindowColourAround(root, x, y);
}

std::optional<ScreenImage> CaptureScreen(int x, int y, int width, int height) {
  DisplayPtr display = OpenDisplay();
  if (!display) return std::nullopt;
  IgnoredXErrors ignored;
  const int screen = DefaultScreen(display.get());
  // Sizes are checked before the call because XGetImage takes them as unsigned. A rectangle may
  // touch the screen's edge: on a screen 110 wide, x = 10 with width 100 passes and x = 11 does
  // not.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > DisplayWidth(display.get(), screen) ||
      y + height > DisplayHeight(display.get(), screen)) {
    return std::nullopt;
  }
  XImage* image = XGetImage(display.get(), DefaultRootWindow(display.get()), x, y, width, height, AllPlanes, ZPixmap);
  XSync(display.get(), False);
  if (!image) return std::nullopt;
  const Visual* visual = DefaultVisual(display.get(), screen);
  ScreenImage captured{x, y, width, height, {}};
  captured.pixels.reserve(static_cast<std::size_t>(width) * height);
  // ScreenImage::At computes its index from rows stored one after another, so this loop order must
  // stay.
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      captured.pixels.push_back(Rgb{static_cast<int>(Channel(pixel, visual->red_mask)),
                                    static_cast<int>(Channel(pixel, visual->green_mask)),
                                    static_cast<int>(Channel(pixel, visual->blue_mask))});
    }
  }
  XDestroyImage(image);
  return captured;
}

}  // namespace tarvix::test
