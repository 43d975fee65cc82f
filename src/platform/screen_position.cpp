#include "platform/screen_position.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace tarvix {

wxPoint ScreenPositionOf(const wxWindow& window) {
  if (!window.IsShownOnScreen()) return window.GetPosition();
  GtkWidget* widget = window.GetHandle();
  GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!native) return window.GetScreenPosition();
  // A round trip to the server, which has every move the program asked for so far without a window manager, and
  // the window manager's placement with one.
  int x = 0, y = 0;
  gdk_window_get_origin(native, &x, &y);
  return {x, y};
}

}  // namespace tarvix
