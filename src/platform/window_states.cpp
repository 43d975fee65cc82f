#include "platform/window_states.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace tarvix {
namespace {

GtkWindow* NativeWindow(wxTopLevelWindow& window) {
  GtkWidget* widget = window.GetHandle();
  return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// The toolkit's own test of the window manager, so that its commands take the same road.
bool ManagerGrants(GtkWindow* window, const char* state) {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
  if (!GDK_IS_X11_SCREEN(screen)) return true;  // other display servers always manage their windows
  return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string(state));
}

// The window functions (resize, move, minimise, maximise, close) the window offers the window manager, as the toolkit
// set them from the window's style; -1 when it set none.
long OfferedFunctions(GdkWindow* window) {
  if (!GDK_IS_X11_WINDOW(window)) return -1;
  Display* display = GDK_WINDOW_XDISPLAY(window);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  long functions = -1;
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (XGetWindowProperty(display, GDK_WINDOW_XID(window), hints, 0, 5, False, hints, &type, &format, &count,
                         &remaining, &data) == Success &&
      data && format == 32 && count >= 2) {
    const long* values = reinterpret_cast<const long*>(data);
    if (values[0] & 1) functions = values[1];  // the functions field is in use
  }
  if (data) XFree(data);
  return functions;
}

// Makes the window resizable for the time of the state; what it was goes into the saved state.
SavedWindowState Prepare(wxTopLevelWindow& window, GtkWindow* native, const char* state) {
  SavedWindowState saved;
  // The screen's own position: the toolkit's copy can miss where the window manager put the window.
  const wxPoint position = window.IsShownOnScreen() ? window.GetScreenPosition() : window.GetPosition();
  saved.place = wxRect(position, window.GetSize());
  saved.fixed_size = !gtk_window_get_resizable(native);
  saved.by_hand = !ManagerGrants(native, state);
  gtk_window_set_resizable(native, TRUE);
  // The toolkit hands the new size limits to the window manager only at its next layout, and a request made before
  // that would find the window still limited to its size; so the limits go now.
  if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(native))) {
    GdkGeometry unlimited{};
    gdk_window_set_geometry_hints(gdk_window, &unlimited, static_cast<GdkWindowHints>(0));
    // A window manager maximises only a window that offers resizing.
    saved.functions = OfferedFunctions(gdk_window);
    if (saved.functions >= 0 && !(saved.functions & GDK_FUNC_ALL))
      gdk_window_set_functions(gdk_window, static_cast<GdkWMFunction>(saved.functions | GDK_FUNC_RESIZE));
  }
  return saved;
}

void GiveBack(wxTopLevelWindow& window, GtkWindow* native, const SavedWindowState& saved) {
  window.SetSize(saved.place);
  if (saved.fixed_size) gtk_window_set_resizable(native, FALSE);
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(native));
  if (gdk_window && saved.functions >= 0) gdk_window_set_functions(gdk_window, static_cast<GdkWMFunction>(saved.functions));
}

}  // namespace

SavedWindowState EnterFullScreen(wxTopLevelWindow& window) {
  GtkWindow* native = NativeWindow(window);
  if (!native) return {};
  const SavedWindowState saved = Prepare(window, native, "_NET_WM_STATE_FULLSCREEN");
  // The toolkit's own fallback misplaces borderless windows.
  if (saved.by_hand) {
    window.SetSize(wxDisplay(&window).GetGeometry());
  } else {
    window.ShowFullScreen(true);
  }
  return saved;
}

void LeaveFullScreen(wxTopLevelWindow& window, const SavedWindowState& saved) {
  GtkWindow* native = NativeWindow(window);
  if (!native) return;
  if (!saved.by_hand) window.ShowFullScreen(false);
  GiveBack(window, native, saved);
}

SavedWindowState Maximize(wxTopLevelWindow& window) {
  GtkWindow* native = NativeWindow(window);
  if (!native) return {};
  const SavedWindowState saved = Prepare(window, native, "_NET_WM_STATE_MAXIMIZED_VERT");
  if (saved.by_hand) {
    window.SetSize(wxDisplay(&window).GetClientArea());
  } else {
    window.Maximize(true);
  }
  return saved;
}

void Unmaximize(wxTopLevelWindow& window, const SavedWindowState& saved) {
  GtkWindow* native = NativeWindow(window);
  if (!native) return;
  if (!saved.by_hand) window.Maximize(false);
  GiveBack(window, native, saved);
}

}  // namespace tarvix
