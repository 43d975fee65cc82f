#pragma once
// The zoom of both cameras, each given to its own player as the media library's crop of the picture at the
// recording's resolution. A camera's zoom belongs to the camera, not to a pane: it stays while the camera plays,
// pauses, seeks, steps and goes on to the next recording, and whichever pane shows it.
//
// GUI thread only, like the players' Open.
#include <string>

#include "playback/player.h"
#include "playback/snapshot_capture.h"
#include "zoom/zoom_region.h"

namespace tarvix {

class CameraZoom {
 public:
  // Channel 0 is the front camera's player, 1 the rear's.
  CameraZoom(Player& front, Player& rear);

  const ZoomRegion& Of(int channel) const { return zoom_[Index(channel)]; }
  // The part shown in the pixels of the camera's picture; the whole picture (or nothing) while its size is unknown.
  PictureRect ShownRegion(int channel) const;
  // The camera's picture size as last seen; false while it is not known.
  bool PictureSize(int channel, int* width, int* height) const;
  // The crop the camera's player was given last; empty for the whole picture.
  const std::string& Crop(int channel) const { return crop_[Index(channel)]; }

  // What a snapshot of the camera needs to save the part shown beside the whole picture; an empty crop when the
  // camera shows its whole picture.
  SnapshotZoom ForSnapshot(int channel) const;

  // The commands, each applied at once: `steps` factors in (or out) around a point of the shown part, a move by
  // fractions of the shown part, the whole picture again.
  void ZoomAround(int channel, int steps, ShownPoint at = {});
  void PanBy(int channel, double across, double down);
  void Reset(int channel);

  // Gives each player the crop of its camera for the picture size it reports now; a picture of another size (the
  // next recording, a player made anew) gets the same part of it. Cheap when nothing changed: call it whenever the
  // players may have changed.
  void Apply();

 private:
  static int Index(int channel) { return channel == 0 ? 0 : 1; }
  void ApplyTo(int channel);

  Player* players_[2];
  ZoomRegion zoom_[2];
  int width_[2] = {0, 0};
  int height_[2] = {0, 0};
  std::string crop_[2];
};

}  // namespace tarvix
