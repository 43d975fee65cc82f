// The peer of the program's start-up benchmark: a bare libvlc player in a process of its own, with nothing of the
// program but the front channel's instance options. It opens an X window of the front pane's size at the given
// place and plays the recording into it until killed.
//   bench-bare-player RECORDING X Y
// The program's header first: X11's macros (None) would break its names.
#include "playback/vlc_wrapper.h"

#include <X11/Xlib.h>
#include <vlc/vlc.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench-bare-player RECORDING X Y\n");
    return 2;
  }
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), std::atoi(argv[2]),
                                            std::atoi(argv[3]), 640, 360, 0, 0, BlackPixel(display, 0));
  XStoreName(display, window, "bench bare player");
  XMapWindow(display, window);
  XSync(display, False);
  const std::vector<const char*> options = tarvix::PlayerInstanceOptions(0, false, true);
  libvlc_instance_t* instance = libvlc_new(static_cast<int>(options.size()), options.data());
  if (instance == nullptr) return 1;
  libvlc_media_t* media = libvlc_media_new_path(instance, argv[1]);
  libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  libvlc_media_player_set_xwindow(player, static_cast<std::uint32_t>(window));
  libvlc_media_player_play(player);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
