/*
 * Joins the position from ScreenPositionOf with the toolkit's own size into the plain rectangle
 * SnapToLeftEdge takes.
 */
#include "platform/window_rect.h"

#include <wx/window.h>

#include "platform/screen_position.h"

namespace tarvix {

ScreenRect ScreenRectOf(const wxWindow& window) {
  const wxPoint position = ScreenPositionOf(window);
  const wxSize size = window.GetSize();
  return {{position.x, position.y}, {size.x, size.y}};
}

}  // namespace tarvix
