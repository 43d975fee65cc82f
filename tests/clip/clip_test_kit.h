#pragma once
// Looking at exported clips from outside: ffprobe's view of their streams, and single frames decoded by the ffmpeg
// command into RGB pixels.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "clip/clip_geometry.h"

namespace tarvix::test {

struct ProbedStream {
  std::string type;  // "video", "audio"
  std::string codec;
  int width = 0;
  int height = 0;
  int frames = 0;        // counted by decoding (when asked to)
  double duration = 0;   // seconds
};

// Every stream of a media file, as ffprobe reports it; empty when ffprobe cannot read it.
std::vector<ProbedStream> Probe(const std::filesystem::path& file, bool count_frames = true);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of r, g, b
};

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Frames `indices` (from 0, rising) of video stream `video_stream` of `file`, as the ffmpeg command decodes them;
// empty when one of them is missing.
std::vector<RgbImage> DecodeFrames(const std::filesystem::path& file, const std::vector<int>& indices,
                                   int video_stream = 0);
// One frame the same way; an empty image when it is missing.
RgbImage DecodeFrame(const std::filesystem::path& file, int index, int video_stream = 0);

Rgb MeanColour(const RgbImage& image, const ClipBox& box);
// Mean absolute difference of the channel values of two images inside `box` of the first and `other_box` of the
// second (same size).
double MeanDifference(const RgbImage& a, const ClipBox& box, const RgbImage& b, const ClipBox& other_box);
// Share of the pixels in `box` that are nearly white (text on the bar).
double BrightShare(const RgbImage& image, const ClipBox& box);

// A camera recording with telemetry whose streams the ffmpeg command takes out of the shared test video:
// `streams` are its input, mapping and codec arguments (the video as SHARED), stream ids included.
std::filesystem::path MakeRecordingOfStreams(const std::filesystem::path& folder, const std::string& name,
                                             std::vector<std::string> streams);

}  // namespace tarvix::test
