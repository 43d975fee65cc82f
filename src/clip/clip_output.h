#pragma once
// Encodes a clip (H.264 picture, AAC sound) into an MP4 file that phones and video sites play.
#include <string>
#include <utility>
#include <vector>

#include "clip/clip_ffmpeg.h"

namespace tarvix::clip {

// The encoder settings; the benchmark gives the ffmpeg command the same.
inline constexpr const char* kX264Preset = "veryfast";
inline constexpr const char* kX264Crf = "23";
inline constexpr int kKeyFrameSeconds = 2;
inline constexpr int kSoundBitRate = 128000;

struct PictureSettings {
  int width = 0;
  int height = 0;
  AVRational time_base{1, 90000};
  AVRational frame_rate{25, 1};
  AVRational aspect{1, 1};
};

struct SoundSettings {
  int sample_rate = 0;
  AVChannelLayout layout{};
};

class ClipOutput {
 public:
  ClipOutput() = default;
  ~ClipOutput();
  ClipOutput(const ClipOutput&) = delete;
  ClipOutput& operator=(const ClipOutput&) = delete;

  // Creates the encoders; `sound` is left out when its sample rate is 0.
  bool OpenEncoders(const PictureSettings& picture, const SoundSettings& sound, std::string* problem);
  // What the sound filters must deliver: the encoder's sample format and frame size.
  int SoundSampleFormat() const;
  int SoundFrameSize() const;
  bool HasSound() const { return sound_ != nullptr; }

  // Starts the file at `path` (which exists and is replaced), with the file's metadata `tags` (FFmpeg's names:
  // "creation_time", "location", "comment").
  bool Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& tags,
             std::string* problem);
  // Encodes a composed frame (pts in the picture or sound time base given). The encoder chooses the key frames:
  // the picture's frame type from the recording is cleared.
  bool WritePicture(AVFrame* frame, std::string* problem);
  bool WriteSound(const AVFrame* frame, std::string* problem);
  // Drains the encoders and completes the file.
  bool Finish(std::string* problem);

 private:
  bool Encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame, std::string* problem);
  void Close();

  CodecHandle picture_;
  CodecHandle sound_;
  AVFormatContext* muxer_ = nullptr;
  AVStream* picture_stream_ = nullptr;
  AVStream* sound_stream_ = nullptr;
  PacketHandle packet_ = NewPacket();
  bool header_written_ = false;
};

}  // namespace tarvix::clip
