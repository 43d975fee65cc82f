#include "platform/gdk_backend.h"

#include <cstdlib>

namespace tarvix {

void SelectX11BackendUnlessChosen() {
  // An empty value counts as unset: it names no back end at all, and GDK would then open no display.
  const char* chosen = std::getenv("GDK_BACKEND");
  if (chosen && *chosen) return;
  // Set in the environment rather than through GDK's own call, so that the web engine's helper processes, which
  // inherit it, use the same back end as the windows they draw for (on Wayland they would otherwise open a Wayland
  // connection of their own and fail to find its input devices).
  setenv("GDK_BACKEND", "x11", 1);
}

void KeepToolkitFromOpenGlUnlessChosen() { setenv("GDK_GL", "disable", 0); }

}  // namespace tarvix
