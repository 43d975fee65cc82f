/*
 * Runs ffprobe and ffmpeg as separate programs, turns their output into plain values and measures
 * colours on the decoded pixels. DecodeFrame goes through DecodeFrames, which first asks Probe for
 * the picture size, because raw RGB output carries none. A stream or frame that cannot be read
 * comes back as an empty result, while a recording that cannot be made is reported as a test
 * failure. The pixel measures expect a box that lies inside its image.
 */
#include "clip/clip_test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;

namespace tarvix::test {

namespace {

// Empty parts between two separators are kept, but a separator at the end adds none: "a,b," gives
// "a" and "b", and an empty text gives no parts. So the newline that ends ffprobe's output makes
// no extra line.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

}  // namespace

std::vector<ProbedStream> Probe(const fs::path& file, bool count_frames) {
  std::vector<std::string> argv = {"ffprobe", "-v", "error", "-show_entries",
                                   "stream=index,codec_type,codec_name,width,height,nb_read_frames,duration", "-of",
                                   "csv=p=0:nk=0", file.string()};
  // Position 3 is just after "-v error" and before "-show_entries", so neither option is parted
  // from its value.
  if (count_frames) argv.insert(argv.begin() + 3, "-count_frames");
  const RunResult probed = RunProgram(argv);
  std::vector<ProbedStream> streams;
  if (probed.status != 0) return streams;
  std::vector<int> seen;  // a transport stream's streams are listed once more under their program
  for (const std::string& line : Split(probed.out, '\n')) {
    ProbedStream s;
    // Stays -1 when a line has no index; of several such lines only the first with a type would be
    // kept.
    int index = -1;
    for (const std::string& field : Split(line, ',')) {
      const std::size_t eq = field.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
      // ffprobe writes N/A for what it does not know, and std::stoi would throw on it. Such a
      // field keeps its default of 0.
      const bool number = !value.empty() && value != "N/A";
      if (key == "index" && number) index = std::stoi(value);
      if (key == "codec_type") s.type = value;
      if (key == "codec_name") s.codec = value;
      if (key == "width" && number) s.width = std::stoi(value);
      if (key == "height" && number) s.height = std::stoi(value);
      if (key == "nb_read_frames" && number) s.frames = std::stoi(value);
      if (key == "duration" && number) s.duration = std::stod(value);
    }
    // Lines without a codec_type are not streams. A repeated index is dropped, so indices 0, 1, 0,
    // 1 give two streams, in the order they first appeared.
    if (s.type.empty() || std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
    seen.push_back(index);
    streams.push_back(s);
  }
  return streams;
}

std::vector<RgbImage> DecodeFrames(const fs::path& file, const std::vector<int>& indices, int video_stream) {
  int width = 0, height = 0, seen = 0;
  for (const ProbedStream& s : Probe(file, false)) {
    // The count moves only on video streams, because the type is tested first. That matches
    // ffmpeg's "0:v:N" below: with audio, video, video and video_stream 1, the third stream gives
    // the size.
    if (s.type != "video" || seen++ != video_stream) continue;
    width = s.width;
    height = s.height;
    break;
  }
  std::string select = "select=";
  // Indices 0 and 12 give select=eq(n\,0)+eq(n\,12), where the plus works as an "or". The
  // backslash keeps the filter parser from reading the comma as the start of another filter.
  // Frames leave in stream order, so the indices must rise without repeats to match their results.
  for (std::size_t i = 0; i < indices.size(); ++i) select += (i ? "+" : "") + ("eq(n\\," + std::to_string(indices[i]) + ")");
  TempDir scratch;
  const fs::path raw = scratch.path() / "frames.rgb";
  // "-vsync 0" passes the selected frames through as they are; otherwise ffmpeg could repeat
  // frames to fill the time between them, and the byte count would no longer fit.
  const RunResult decoded = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-map",
                                        "0:v:" + std::to_string(video_stream), "-vf", select, "-vsync", "0", "-f",
                                        "rawvideo", "-pix_fmt", "rgb24", raw.string()});
  std::ifstream in(raw, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t frame_size = static_cast<std::size_t>(width) * height * 3;
  // The size is 0 when the video stream was not found. Otherwise the file must hold exactly one
  // frame per index: two 4x2 frames are 48 bytes, and 24 would mean that one is missing, which
  // gives up both.
  if (decoded.status != 0 || frame_size == 0 || bytes.size() != frame_size * indices.size()) return {};
  std::vector<RgbImage> frames;
  for (std::size_t i = 0; i < indices.size(); ++i)
    frames.push_back(RgbImage{width, height, std::vector<std::uint8_t>(bytes.begin() + i * frame_size,
                                                                       bytes.begin() + (i + 1) * frame_size)});
  return frames;
}

RgbImage DecodeFrame(const fs::path& file, int index, int video_stream) {
  std::vector<RgbImage> frames = DecodeFrames(file, {index}, video_stream);
  return frames.empty() ? RgbImage{} : std::move(frames.front());
}

Rgb MeanColour(const RgbImage& image, const ClipBox& box) {
  Rgb sum;
  long count = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      // Rows follow each other without padding, three bytes a pixel: in an image 4 wide, x 1 and y
      // 2 start at byte (2 * 4 + 1) * 3 = 27.
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++count;
    }
  // A box without pixels leaves the sum at zero, which reads as black.
  if (count > 0) sum = Rgb{sum.r / count, sum.g / count, sum.b / count};
  return sum;
}

// The size comes from `box` alone; of `other_box` only the corner is used. The result runs from 0
// for equal pixels to 255 for black against white.
double MeanDifference(const RgbImage& a, const ClipBox& box, const RgbImage& b, const ClipBox& other_box) {
  double sum = 0;
  long count = 0;
  for (int dy = 0; dy < box.height; ++dy)
    for (int dx = 0; dx < box.width; ++dx)
      for (int c = 0; c < 3; ++c) {
        const int pa = a.pixels[(static_cast<std::size_t>(box.y + dy) * a.width + box.x + dx) * 3 + c];
        const int pb = b.pixels[(static_cast<std::size_t>(other_box.y + dy) * b.width + other_box.x + dx) * 3 + c];
        sum += std::abs(pa - pb);
        ++count;
      }
  return count > 0 ? sum / count : 0;
}

double BrightShare(const RgbImage& image, const ClipBox& box) {
  long bright = 0, count = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
      // All three channels must be above 180, so pure yellow (255, 255, 0) does not count, nor
      // does a grey of exactly 180.
      bright += p[0] > 180 && p[1] > 180 && p[2] > 180;
      ++count;
    }
  return count > 0 ? static_cast<double>(bright) / count : 0;
}

fs::path MakeRecordingOfStreams(const fs::path& folder, const std::string& name, std::vector<std::string> streams) {
  const fs::path video = folder / (name + ".video");
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
  // Only an argument that is exactly SHARED is replaced, not one that contains it.
  for (std::string& arg : streams) argv.push_back(arg == "SHARED" ? SharedVideo().string() : arg);
  for (const char* arg : {"-f", "mpegts"}) argv.push_back(arg);
  argv.push_back(video.string());
  const RunResult cut = RunProgram(argv);
  // EXPECT notes the failure and goes on, so the path is returned even when one of the two
  // programs failed.
  EXPECT_EQ(cut.status, 0) << cut.err;
  const fs::path path = folder / name;
  const RunResult made = RunProgram({BuildPath("make-recording").string(), "recording", path.string(), "--video",
                                     video.string()});
  EXPECT_EQ(made.status, 0) << made.err;
  return path;
}

}  // namespace tarvix::test
