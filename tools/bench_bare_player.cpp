// The peer of the program's start-up and memory benchmarks: bare libvlc players in a process of their own, with
// nothing of the program but its instance options. Each plays the recording into an X window of its pane's size:
// the front camera at the given place, and with --both the rear camera beside it (where the main window's small
// pane is). Runs until killed.
//   bench-bare-player RECORDING X Y [--both]
// The program's header first: X11's macros (None) would break its names.
#include "playback/vlc_wrapper.h"

#include <X11/Xlib.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

libvlc_media_player_t* PlayInto(Display* display, int channel, const char* recording, int x, int y, int width,
                                int height) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0,
                                            BlackPixel(display, 0));
  XStoreName(display, window, "bench bare player");
  XMapWindow(display, window);
  XSync(display, False);
  const std::vector<const char*> options = tarvix::PlayerInstanceOptions(channel, false, true);
  libvlc_instance_t* instance = libvlc_new(static_cast<int>(options.size()), options.data());
  if (instance == nullptr) std::exit(1);
  libvlc_media_t* media = libvlc_media_new_path(instance, recording);
  libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  libvlc_media_player_set_xwindow(player, static_cast<std::uint32_t>(window));
  libvlc_media_player_play(player);
  return player;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: bench-bare-player RECORDING X Y [--both]\n");
    return 2;
  }
  const bool both = argc == 5 && std::strcmp(argv[4], "--both") == 0;
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  PlayInto(display, 0, argv[1], x, y, 640, 360);
  // The small pane's place relative to the large one's, as the skin has them.
  libvlc_media_player_t* rear = both ? PlayInto(display, 1, argv[1], x + 643, y + 33, 315, 235) : nullptr;
  bool rear_switched = false;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    // The rear camera's stream, once the tracks exist: the first stream off, then the second one alone.
    if (rear && !rear_switched && libvlc_video_get_track(rear) > 0) {
      libvlc_video_set_track(rear, -1);
      libvlc_video_set_track(rear, tarvix::kChannelStreamId[1]);
      rear_switched = true;
    }
    usleep(20000);
  }
}
