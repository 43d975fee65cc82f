/*
 * Builds ffmpeg command lines for a test stream with two pictures and a tone, and runs them as
 * child processes. MakeVideo takes its argument list from FfmpegArguments, which has ChannelFilter
 * describe each picture as one lavfi filter string, and hands the list to RunProgram. The filter
 * order inside that string matters, because each step draws over the result of the one before.
 * Failure travels back as a bool, and ffmpeg's own messages go straight to standard error.
 */
#include "recording_kit/video_source.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace tarvix::kit {
namespace {

// Channel tints: values pushed toward red for the front and toward blue for the rear.
constexpr const char* kFrontTint = "lutrgb=r='val*0.45+140':g='val*0.4':b='val*0.4'";
constexpr const char* kRearTint = "lutrgb=r='val*0.35':g='val*0.45+30':b='val*0.45+140'";

// The red source covers the whole frame and three boxes are painted over it, so the top left
// quarter is the red left showing.
std::string QuartersFilter(const VideoOptions& o) {
  const std::string quarter = ":w=iw/2:h=ih/2:t=fill:color=";
  return "color=c=red:size=" + std::to_string(o.width) + "x" + std::to_string(o.height) +
         ":rate=" + std::to_string(o.fps) + ",drawbox=x=iw/2:y=0" + quarter + "lime" +
         ",drawbox=x=0:y=ih/2" + quarter + "blue" + ",drawbox=x=iw/2:y=ih/2" + quarter + "yellow";
}

// Boxes for the frame's number, on a black strip; `n` counts the input's frames from 0.
std::string FrameCodeFilter(const VideoOptions& o, int height) {
  // Whole-number division: a height of 360 gives boxes of 40 pixels, and 14 of them take 560 of a
  // 640 pixel width. A picture narrower than the strip would lose the highest bits.
  const int box = height / 9;
  std::string filter = ",drawbox=x=0:y=ih-" + std::to_string(box) + ":w=" + std::to_string(box * kFrameCodeBits) +
                       ":h=" + std::to_string(box) + ":color=black:t=fill";
  // Bit b is white while floor((n + first_frame) / 2^b) is odd: frame 5 lights boxes 0 and 2. With
  // 14 bits the code starts over after 16384 frames.
  for (int bit = 0; bit < kFrameCodeBits; ++bit)
    filter += ",drawbox=x=" + std::to_string(bit * box) + ":y=ih-" + std::to_string(box) + ":w=" +
              std::to_string(box) + ":h=" + std::to_string(box) + ":color=white:t=fill:enable='mod(floor((n+" +
              std::to_string(o.first_frame) + ")/" + std::to_string(1 << bit) + "),2)'";
  return filter;
}

std::string ChannelFilter(const VideoOptions& o, const char* tint, const std::string& name, bool rear,
                          bool with_text) {
  // The quarters return early, so this picture gets no tint, text or frame code.
  if (!rear && o.front_quarters) return QuartersFilter(o);
  const int width = rear && o.rear_width > 0 ? o.rear_width : o.width;
  const int height = rear && o.rear_height > 0 ? o.rear_height : o.height;
  std::string filter = "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
                       ":rate=" + std::to_string(o.fps);
  // Mirrored before the boxes and text are drawn, which therefore stay readable.
  if (rear) filter += ",hflip";
  filter += ",";
  filter += tint;
  if (o.frame_code) filter += FrameCodeFilter(o, height);
  if (with_text) {
    std::string label = o.label.empty() ? name : o.label + " " + name;
    // These characters end the quoted text, separate options, escape or start an expansion in
    // drawtext, so a label holding them would break the filter string.
    for (char& c : label)
      if (c == '\'' || c == ':' || c == '\\' || c == '%') c = ' ';
    filter += ",drawtext=text='" + label + " %{frame_num}':fontsize=" + std::to_string(height / 9) +
              ":fontcolor=white:box=1:boxcolor=black@0.6:x=20:y=20";
  }
  return filter;
}

std::vector<std::string> FfmpegArguments(const VideoOptions& o, const std::string& path, bool with_text) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", o.seconds);
  // The sources have no end of their own, so -t sets the length. The -map order numbers the output
  // streams, and -streamid relies on those numbers for the PIDs.
  return {"ffmpeg", "-nostdin", "-v", "error", "-y",
          "-f", "lavfi", "-i", ChannelFilter(o, kFrontTint, "FRONT", false, with_text),
          "-f", "lavfi", "-i", ChannelFilter(o, kRearTint, "REAR", true, with_text),
          "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
          "-t", seconds,
          "-map", "0:v", "-map", "1:v", "-map", "2:a",
          "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", std::to_string(o.fps),
          "-x264-params", "repeat-headers=1:bframes=" + std::to_string(o.bframes),
          "-c:a", "aac", "-b:a", "64k",
          "-streamid", "0:1010", "-streamid", "1:1011", "-streamid", "2:1012",
          "-f", "mpegts", path};
}

}  // namespace

bool RunProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow from argv, which must stay unchanged until the child is started; argv
  // needs at least the program's name.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again so that the child is still
  // collected.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeVideo(const VideoOptions& options, const std::string& path, std::string* error) {
  // The frame counter needs ffmpeg's text filter and a font; without them the pattern alone will do.
  if (RunProgram(FfmpegArguments(options, path, true))) return true;
  // The -y argument lets this second try overwrite what the first one left at the path.
  if (RunProgram(FfmpegArguments(options, path, false))) return true;
  *error = "ffmpeg could not make the video streams";
  return false;
}

}  // namespace tarvix::kit
