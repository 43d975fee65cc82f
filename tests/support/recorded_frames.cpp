/*
 * Finds which picture of a recording a snapshot shows. The constructor has ffmpeg decode a whole
 * stream to raw RGB and cuts the bytes into pictures of equal size; Identify sends the PNG through
 * the same scaling and looks for the stored picture with the smallest difference. Both sides must
 * have the same width, height and pixel format, since they are compared byte by byte.
 */
#include "support/recorded_frames.h"

#include <cmath>
#include <limits>

#include "telemetry/maker_recordings.h"

namespace tarvix::test {
namespace {

// Raw RGB pictures of an input as ffmpeg decodes and scales them.
std::string DecodeRgb(const std::vector<std::string>& input, int width, int height, bool mirrored) {
  // -nostdin keeps ffmpeg from reading the test's own standard input.
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
  argv.insert(argv.end(), input.begin(), input.end());
  std::string filter = "scale=" + std::to_string(width) + ":" + std::to_string(height);
  if (mirrored) filter += ",hflip";
  argv.insert(argv.end(), {"-vf", filter, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  const RunResult result = RunProgram(argv);
  // A failed run gives an empty string, even if some pictures came out before the error.
  return result.status == 0 ? result.out : std::string();
}

// Both strings must have the same length and not be empty. The bytes are read as unsigned, or
// values above 127 would turn negative where char is signed.
double Distance(const std::string& a, const std::string& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(a.size()));
}

}  // namespace

RecordedFrames::RecordedFrames(const std::filesystem::path& recording, int stream, int width, int height)
    : width_(width), height_(height) {
  const std::string all =
      DecodeRgb({"-i", recording.string(), "-map", "0:v:" + std::to_string(stream)}, width, height, false);
  const std::size_t size = static_cast<std::size_t>(width) * height * 3;
  // An incomplete picture at the end is dropped.
  for (std::size_t at = 0; at + size <= all.size(); at += size) frames_.push_back(all.substr(at, size));
}

RecordedFrames::Match RecordedFrames::Identify(const std::filesystem::path& png, bool mirrored) const {
  Match match;
  const std::string picture = DecodeRgb({"-i", png.string()}, width_, height_, mirrored);
  if (picture.size() != static_cast<std::size_t>(width_) * height_ * 3) return match;
  // These start at the largest double so that the first picture wins; with a single stored picture
  // next_best stays there. Distances 9, 4, 6 end with index 1, distance 4 and next_best 6.
  match.distance = match.next_best = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const double distance = Distance(picture, frames_[i]);
    if (distance < match.distance) {
      match.next_best = match.distance;
      match.distance = distance;
      match.index = static_cast<int>(i);
    } else if (distance < match.next_best) {
      match.next_best = distance;
    }
  }
  return match;
}

}  // namespace tarvix::test
