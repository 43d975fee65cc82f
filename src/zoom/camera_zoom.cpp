/*
 * Keeps a zoom, a last known picture size and a last given crop for each of two cameras, and
 * passes crops on to their players. The zoom commands change the region first and go on to ApplyTo
 * only if it moved. ApplyTo refreshes the size, works out the crop and calls the player only when
 * the crop differs from the stored one. The players are held by pointer and must outlive this
 * object.
 */
#include "zoom/camera_zoom.h"

#include <cstdio>

namespace tarvix {

CameraZoom::CameraZoom(Player& front, Player& rear) : players_{&front, &rear} {}

PictureRect CameraZoom::ShownRegion(int channel) const {
  const int i = Index(channel);
  return zoom_[i].RegionIn(width_[i], height_[i]);
}

bool CameraZoom::PictureSize(int channel, int* width, int* height) const {
  const int i = Index(channel);
  *width = width_[i];
  *height = height_[i];
  return width_[i] > 0 && height_[i] > 0;
}

SnapshotZoom CameraZoom::ForSnapshot(int channel) const {
  const int i = Index(channel);
  SnapshotZoom zoom;
  // The crop last given decides, not the zoom factor: a camera zoomed before its picture size was
  // known has no crop yet and counts as whole.
  if (crop_[i].empty()) return zoom;
  const PictureRect part = ShownRegion(i);
  zoom.crop = crop_[i];
  zoom.width = width_[i];
  zoom.height = height_[i];
  zoom.zoomed_width = part.width;
  zoom.zoomed_height = part.height;
  char factor[16];
  std::snprintf(factor, sizeof factor, "%gx", zoom_[i].Factor());
  // At 2x on the centre of a 320x180 picture the notes read "2x" and "160x90+80+45 of 320x180".
  zoom.notes = {{"Zoom", factor},
                {"Zoomed Part", std::to_string(part.width) + "x" + std::to_string(part.height) + "+" +
                                    std::to_string(part.x) + "+" + std::to_string(part.y) + " of " +
                                    std::to_string(width_[i]) + "x" + std::to_string(height_[i])}};
  return zoom;
}

void CameraZoom::ZoomAround(int channel, int steps, ShownPoint at) {
  if (zoom_[Index(channel)].ZoomAround(steps, at)) ApplyTo(channel);
}

void CameraZoom::PanBy(int channel, double across, double down) {
  if (zoom_[Index(channel)].PanBy(across, down)) ApplyTo(channel);
}

void CameraZoom::Reset(int channel) {
  if (zoom_[Index(channel)].Reset()) ApplyTo(channel);
}

void CameraZoom::Apply() {
  ApplyTo(0);
  ApplyTo(1);
}

void CameraZoom::ApplyTo(int channel) {
  const int i = Index(channel);
  int width = 0, height = 0;
  // Without a picture the last size known stands: the crop given then is what the player keeps.
  if (players_[i]->GetPictureSize(&width, &height) && width > 0 && height > 0) {
    width_[i] = width;
    height_[i] = height;
  }
  // Must follow the size update, since the borders are pixels of that size. While the size is
  // still 0x0 the crop comes out empty.
  const std::string crop = CropBorders(ShownRegion(i), width_[i], height_[i]);
  // The player keeps its crop for the recordings that follow (also when it makes its library player anew).
  if (crop == crop_[i]) return;
  crop_[i] = crop;
  players_[i]->SetCrop(crop);
}

}  // namespace tarvix
