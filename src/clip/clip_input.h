#pragma once
// The recording as a clip export reads it: its front and rear video streams and the front channel's sound, decoded,
// from a position just before the clip on. The file is only read.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "clip/clip_ffmpeg.h"

namespace tarvix::clip {

enum Channel { kFront = 0, kRear, kSound, kChannelCount };

class ClipInput {
 public:
  // Opens the recording and its decoders; false with a message for the user.
  bool Open(const std::string& path, std::string* problem);

  bool Has(Channel channel) const { return streams_[channel].decoder != nullptr; }
  const AVCodecContext& Decoder(Channel channel) const { return *streams_[channel].decoder; }
  AVRational TimeBase(Channel channel) const { return streams_[channel].stream->time_base; }
  AVRational FrameRate() const;  // of the front stream
  // The recording's length: from the front stream's first frame to the end of its last.
  std::int64_t LengthMs() const { return length_ms_; }

  // Moves reading back to a key frame of the front stream at or before `from_ms`, so that decoding gives every
  // frame from there on (from the beginning when no such key frame is found).
  void SeekBefore(std::int64_t from_ms);

  // A decoded frame and its time since the recording's first frame, in its stream's time base.
  using FrameSink = std::function<bool(Channel channel, AVFrame* frame, std::int64_t since_start)>;

  enum class Step { kMore, kEnd, kFailed };
  // Reads one packet and hands every frame it decodes to `sink`; at the end of the file it drains the decoders and
  // gives kEnd. kFailed when reading or decoding fails or `sink` returns false (`problem` says why, if known).
  Step DecodeNext(const FrameSink& sink, std::string* problem);
  // Hands `sink` the frames a channel's decoder still holds, for a stream that stopped before the file ends: a
  // decoder working on several frames at once gives its last ones only when it is drained. The channel decodes
  // nothing more afterwards. False when decoding fails or `sink` returns false.
  bool DrainChannel(Channel channel, const FrameSink& sink, std::string* problem);

 private:
  struct Stream {
    int index = -1;
    AVStream* stream = nullptr;
    CodecHandle decoder;
    std::int64_t origin = 0;  // the recording's first frame, in this stream's time base
    bool waiting_for_key = true;  // after opening or seeking, a video stream's packets count from a key frame on
    bool drained = false;  // its decoder gave up its last frames: the stream's packets are passed over
  };

  Channel ChannelOf(int stream_index) const;
  bool OpenDecoder(Channel channel, int stream_index, std::string* problem);
  bool Decode(Stream& s, Channel channel, const AVPacket* packet, const FrameSink& sink, std::string* problem);
  bool Drain(const FrameSink& sink, std::string* problem);
  void ForgetReadPackets();
  // Reads up to the front stream's first key frame; its time, or nothing at the end of the file.
  bool ReadToFrontKey(std::int64_t* key_time);

  InputHandle format_;
  std::array<Stream, kChannelCount> streams_;
  std::int64_t length_ms_ = 0;
  std::deque<PacketHandle> pending_;  // read while looking for a key frame, decoded first
  FrameHandle frame_ = NewFrame();
  PacketHandle packet_ = NewPacket();
  bool drained_ = false;
};

}  // namespace tarvix::clip
