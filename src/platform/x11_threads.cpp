/*
 * Turns on Xlib's own locking, so several threads may use Xlib.
 */
#include "platform/x11_threads.h"

#include <X11/Xlib.h>

namespace tarvix {

void EnableX11Threads() { XInitThreads(); }

}  // namespace tarvix
