#pragma once
// Runs ffmpeg to make the two-channel part of a recording: front channel on PID 1010 (a reddish
// moving test pattern, or four coloured quarters), rear channel on PID 1011 (a bluish one), each with its frame counter,
// and one audio stream on PID 1012.
#include <string>
#include <vector>

namespace tarvix::kit {

struct VideoOptions {
  double seconds = 4.0;
  int width = 640;
  int height = 360;
  int rear_width = 0;  // rear channel's picture size; 0: the same as the front
  int rear_height = 0;
  int fps = 25;
  std::string label;  // shown before the frame counter, e.g. the recording's kind
  // The front picture in four plain quarters, red, green, blue and yellow (top left, top right, bottom left, bottom
  // right), without text: what is shown of it tells which part of the picture a player shows.
  bool front_quarters = false;
  int bframes = 0;    // B-frames between reference pictures: pictures then come out of the decoder reordered
  // A frame code on both channels: kFrameCodeBits boxes along the bottom left, white for a 1 and black for a 0, the
  // lowest bit first, each box a ninth of the picture's height square. It counts from `first_frame`, so the
  // recordings of one drive can number their frames on: a program reads it back from pixels, where the counter's
  // text would need reading.
  bool frame_code = false;
  int first_frame = 0;
};

inline constexpr int kFrameCodeBits = 14;

// Writes the stream to `path`; false with a message in `error` when ffmpeg fails.
bool MakeVideo(const VideoOptions& options, const std::string& path, std::string* error);

// Runs a program with its arguments (no shell) and waits; true when it exits with status 0.
bool RunProgram(const std::vector<std::string>& argv);

}  // namespace tarvix::kit
