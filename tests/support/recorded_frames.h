#pragma once
// The pictures of one camera stream of a recording, decoded by ffmpeg, to tell which of them a snapshot shows (the
// recording maker burns a frame counter into every picture, so neighbouring pictures differ).
#include <filesystem>
#include <string>
#include <vector>

namespace tarvix::test {

class RecordedFrames {
 public:
  // Stream 0 is the front camera, 1 the rear one; pictures are compared at width by height.
  RecordedFrames(const std::filesystem::path& recording, int stream, int width, int height);

  std::size_t Count() const { return frames_.size(); }
  // Picture `index` as decoded: RGB, row by row.
  const std::string& Rgb(std::size_t index) const { return frames_[index]; }

  struct Match {
    int index = -1;          // the picture shown; -1 when the file could not be read
    double distance = 0;     // root mean square difference to it, per colour value
    double next_best = 0;    // the same for the second closest picture
  };
  // Which picture a PNG file shows; `mirrored` compares its left-right mirror image instead.
  Match Identify(const std::filesystem::path& png, bool mirrored = false) const;

 private:
  int width_;
  int height_;
  std::vector<std::string> frames_;  // RGB, row by row
};

}  // namespace tarvix::test
