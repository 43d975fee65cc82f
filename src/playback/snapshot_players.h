#pragma once
// The capture command over the main window's two media players.
#include <string>
#include <vector>

#include "playback/snapshot_capture.h"
#include "playback/vlc_wrapper.h"

namespace tarvix {

// One media player as the capture sees it; snapshots at the video's own size.
class VlcSnapshotPlayer : public SnapshotPlayer {
 public:
  explicit VlcSnapshotPlayer(VLCWrapper& player) : player_(player) {}
  State GetState() const override {
    switch (player_.GetState()) {
      case kStatePlaying: return State::kPlaying;
      case kStatePaused: return State::kPaused;
      default: return State::kOther;
    }
  }
  void Pause() override { player_.Pause(); }
  void Play() override { player_.Play(); }
  bool TakeSnapshot(const std::string& path) override { return player_.TakeSnapshot(path, 0, 0); }

 private:
  VLCWrapper& player_;
};

// One press of the capture button: player 0, then player 1, into `folder` (ending with a slash) under the
// displayed recording name. Returns the file names given to the players.
inline std::vector<std::string> CaptureSnapshots(VLCWrapper& player0, VLCWrapper& player1, const std::string& folder,
                                                 const std::string& displayed_name) {
  VlcSnapshotPlayer first(player0), second(player1);
  return CaptureSnapshots({&first, &second}, folder, displayed_name);
}

}  // namespace tarvix
