#pragma once
// X11 must be told about threads before anything opens the display: the media library draws from its own threads.

namespace tarvix {

void EnableX11Threads();

}  // namespace tarvix
