#include "app/video_pane.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace tarvix {

std::uint32_t NativeVideoWindow(wxWindow& pane) {
  GtkWidget* widget = pane.GetHandle();
  if (widget == nullptr) return 0;
  gtk_widget_realize(widget);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return 0;
  // Asking for the id makes the window native, with an X11 window of its own below the frame's.
  return static_cast<std::uint32_t>(gdk_x11_window_get_xid(window));
}

}  // namespace tarvix
