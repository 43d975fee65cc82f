#pragma once
// The X11 window of a video pane, which the media library draws the video into.
#include <cstdint>

class wxWindow;

namespace tarvix {

// Gives the pane a native X11 window of its own (realising it first) and returns that window's id; 0 when the
// pane has no X11 window (another display backend).
std::uint32_t NativeVideoWindow(wxWindow& pane);

}  // namespace tarvix
