#include "platform/window_stacking.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace tarvix {

void RaiseWithoutActivating(wxWindow& window) {
  if (!window.IsShown()) return;
  GtkWidget* widget = window.GetHandle();
  GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
  // A plain restack request: a window manager carries it out as a stacking change, not as an activation.
  if (native) gdk_window_raise(native);
}

}  // namespace tarvix
