/*
 * Gives a control's GDK windows an empty input region, so the pointer passes through them.
 */
#include "platform/mouse_pass_through.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

void ClearInputShape(GdkWindow* window) {
  if (!window) return;
  cairo_region_t* nothing = cairo_region_create();
  gdk_window_input_shape_combine_region(window, nothing, 0, 0);
  cairo_region_destroy(nothing);
}

}  // namespace

void LetMouseThrough(wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  if (!widget) return;
  // Realizing creates the GDK window; before that there is nothing to shape.
  gtk_widget_realize(widget);
  ClearInputShape(gtk_widget_get_window(widget));
  ClearInputShape(window.GTKGetDrawingWindow());
}
