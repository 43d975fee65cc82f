#include "platform/full_screen.h"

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

// The toolkit's own test of the window manager, so that its full-screen command takes the same road.
bool ManagerGrantsFullScreen(GtkWindow* window) {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
  if (!GDK_IS_X11_SCREEN(screen)) return true;  // other display servers always manage their windows
  return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
}

}  // namespace

void EnterFullScreen(wxTopLevelWindow& window) {
  GtkWindow* native = NativeWindow(window);
  if (!native) return;
  gtk_window_set_resizable(native, TRUE);
  if (ManagerGrantsFullScreen(native)) {
    window.ShowFullScreen(true);
  } else {
    // Without a window manager nobody else would do it (and the toolkit's fallback misplaces borderless windows).
    window.SetSize(wxDisplay(&window).GetGeometry());
  }
}

void LeaveFullScreen(wxTopLevelWindow& window, const wxRect& place) {
  GtkWindow* native = NativeWindow(window);
  if (!native) return;
  if (window.IsFullScreen()) window.ShowFullScreen(false);
  window.SetSize(place);
  gtk_window_set_resizable(native, FALSE);
}

}  // namespace tarvix
