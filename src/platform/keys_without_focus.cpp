#include "platform/keys_without_focus.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace tarvix {
namespace {

void FocusClientArea(wxTopLevelWindow& window) {
  GtkWidget* native = window.GetHandle();
  GtkWidget* client = window.m_wxwindow;
  if (!native || !client || gtk_window_get_focus(GTK_WINDOW(native)) != nullptr || !gtk_widget_get_mapped(client))
    return;
  // The toolkit's own focus call would pass the focus on to a child, which may be hidden as well; the window's
  // client area is where the toolkit reads the window's own keys.
  gtk_widget_set_can_focus(client, TRUE);
  gtk_widget_grab_focus(client);
}

// The window's focus changed; to nothing when the focused control went.
void OnSetFocus(GtkWindow*, GtkWidget* focus, gpointer data) {
  if (focus != nullptr) return;
  auto* window = static_cast<wxTopLevelWindow*>(data);
  // Not from inside the change itself; a call still queued goes with the window.
  window->CallAfter([window] { FocusClientArea(*window); });
}

}  // namespace

void KeepKeysWithoutFocus(wxTopLevelWindow& window) {
  GtkWidget* widget = window.GetHandle();
  if (widget == nullptr || !GTK_IS_WINDOW(widget)) return;
  // The handler goes with the native window, which the toolkit destroys with the frame.
  g_signal_connect(widget, "set-focus", G_CALLBACK(OnSetFocus), &window);
}

}  // namespace tarvix
