#pragma once
// The media library's player for one channel of the viewer, drawing into a native window.
#include <cstdint>
#include <memory>

#include "playback/player.h"

namespace tarvix {

// Channel 0 shows the front camera with sound, channel 1 the rear camera, silent; the video goes to the X11
// window `x_window` (0: none).
std::unique_ptr<Player> NewChannelPlayer(int channel, std::uint32_t x_window);

}  // namespace tarvix
