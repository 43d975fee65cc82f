/*
 * Reads one transport stream recording and hands its decoded pictures and sound to a sink. Open
 * picks the streams and opens their decoders, SeekBefore may then move to a key frame ahead of the
 * clip, and repeated DecodeNext calls decode one packet each until the end. Packets read while
 * seeking wait in pending_ and are decoded before anything further is read. Frame times are
 * counted from the front picture's start, in each stream's own time base, so the channels stay in
 * step.
 */
#include "clip/clip_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/error_reason.h"

namespace tarvix::clip {

namespace {

// The camera's streams by transport stream PID.
constexpr int kFrontPid = 1010;
constexpr int kRearPid = 1011;

// How far before the clip a key frame is looked for before reading the recording from its beginning.
constexpr std::int64_t kSeekBackSeconds[] = {0, 3, 10};

const char* ChannelName(Channel channel) {
  switch (channel) {
    case kFront: return "front camera picture";
    case kRear: return "rear camera picture";
    default: return "sound";
  }
}

bool IsUsableVideo(const AVStream* s) {
  return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && s->codecpar->width > 0 && s->codecpar->height > 0;
}

// The video stream with the camera's PID for it, else the first usable one that is not `taken`.
int FindVideo(const AVFormatContext* format, int pid, int taken) {
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (IsUsableVideo(format->streams[i]) && format->streams[i]->id == pid) return static_cast<int>(i);
  // Reached when no usable stream carries the PID. A `taken` of -1 excludes nothing.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (IsUsableVideo(format->streams[i]) && static_cast<int>(i) != taken) return static_cast<int>(i);
  return -1;
}

// Empty when the path can be looked up and is not a folder. Asked before FFmpeg opens it, so the
// commonest mistakes get a plain message.
std::string FileProblem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return "The recording " + path + " does not exist.";
    return "The recording " + path + " cannot be read: " + ErrorReason(errno) + ".";
  }
  if (S_ISDIR(info.st_mode)) return path + " is a folder, not a recording.";
  return {};
}

std::string NotARecording(const std::string& path) {
  return path + " is not a camera recording (not an MPEG transport stream).";
}

}  // namespace

// Call before every other method, as they use the streams and decoders set up here. `problem` is
// written only when the result is false.
bool ClipInput::Open(const std::string& path, std::string* problem) {
  if (std::string why = FileProblem(path); !why.empty()) {
    *problem = why;
    return false;
  }
  AVFormatContext* format = nullptr;
  // "file:" keeps a name with a colon in it from being taken for a protocol.
  const int opened = avformat_open_input(&format, ("file:" + path).c_str(), nullptr, nullptr);
  if (opened < 0) {
    *problem = opened == AVERROR_INVALIDDATA ? NotARecording(path)
                                             : "The recording " + path + " cannot be read: " + ErrorText(opened) + ".";
    return false;
  }
  // Owned from here on; avformat_open_input frees the context itself when it fails.
  format_.reset(format);
  // FFmpeg opens many other containers as well, so an MP4 gets this far and is turned away by its
  // format name.
  if (std::strcmp(format_->iformat->name, "mpegts") != 0 || avformat_find_stream_info(format_.get(), nullptr) < 0) {
    *problem = NotARecording(path);
    return false;
  }

  const int front = FindVideo(format_.get(), kFrontPid, -1);
  if (front < 0) {
    *problem = "The recording " + path + " holds no camera picture.";
    return false;
  }
  const int rear = FindVideo(format_.get(), kRearPid, front);
  // The front stream is passed as the related one, so sound from the same programme is preferred.
  // The result is negative without sound.
  const int sound = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, front, nullptr, 0);
  if (!OpenDecoder(kFront, front, problem)) return false;
  // The clip does without a rear picture or sound it cannot decode.
  std::string ignored;
  if (rear >= 0) OpenDecoder(kRear, rear, &ignored);
  if (sound >= 0) OpenDecoder(kSound, sound, &ignored);
  // Has to follow the decoders' opening: ChannelOf reports kChannelCount for a stream without one,
  // and the demuxer then drops that stream's packets.
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (ChannelOf(static_cast<int>(i)) == kChannelCount) format_->streams[i]->discard = AVDISCARD_ALL;

  const AVStream* f = streams_[kFront].stream;
  // The front's first timestamp is zero for all channels, which keeps their offsets. With a
  // 1/90000 time base, a front starting at 126000 and a rear at 135000, the first rear frame gets
  // 9000, or 100 ms.
  std::int64_t origin = f->start_time;
  if (origin == AV_NOPTS_VALUE)
    origin = format_->start_time == AV_NOPTS_VALUE ? 0 : av_rescale_q(format_->start_time, AV_TIME_BASE_Q, f->time_base);
  for (Stream& s : streams_)
    if (s.stream != nullptr) s.origin = av_rescale_q(origin, f->time_base, s.stream->time_base);
  if (f->duration != AV_NOPTS_VALUE && f->duration > 0)
    length_ms_ = av_rescale_q(f->duration, f->time_base, AVRational{1, 1000});
  else if (format_->duration != AV_NOPTS_VALUE)
    length_ms_ = av_rescale_q(format_->duration, AV_TIME_BASE_Q, AVRational{1, 1000});
  return true;
}

// Fills the channel's entry only once the decoder is open. After a failure the entry has no
// decoder, and the other methods pass the channel over.
bool ClipInput::OpenDecoder(Channel channel, int stream_index, std::string* problem) {
  AVStream* stream = format_->streams[stream_index];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  CodecHandle decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
    *problem = std::string("The recording's ") + ChannelName(channel) + " cannot be decoded.";
    return false;
  }
  // Lets the decoder interpret packet timestamps, which carry no unit of their own.
  decoder->pkt_timebase = stream->time_base;
  if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) decoder->thread_count = 0;  // as many as the machine has
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
    *problem = std::string("The recording's ") + ChannelName(channel) + " cannot be decoded.";
    return false;
  }
  Stream& s = streams_[channel];
  s.index = stream_index;
  s.stream = stream;
  s.decoder = std::move(decoder);
  // Pictures between key frames build on earlier ones, so a video decoder has to start at a key
  // frame. Sound can start anywhere.
  s.waiting_for_key = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
  return true;
}

// Average rate first, then FFmpeg's guess from the timestamps, then 25 when neither is known.
AVRational ClipInput::FrameRate() const {
  const AVStream* f = streams_[kFront].stream;
  if (f->avg_frame_rate.num > 0 && f->avg_frame_rate.den > 0) return f->avg_frame_rate;
  if (f->r_frame_rate.num > 0 && f->r_frame_rate.den > 0) return f->r_frame_rate;
  return AVRational{25, 1};
}

// kChannelCount stands for "not wanted": a stream without a decoder, or one whose channel is
// already drained.
Channel ClipInput::ChannelOf(int stream_index) const {
  for (int c = 0; c < kChannelCount; ++c) {
    const Stream& s = streams_[c];
    if (s.decoder && !s.drained && s.index == stream_index) return static_cast<Channel>(c);
  }
  return kChannelCount;
}

// Needed around every jump: packets and reference pictures from the old position would otherwise
// mix with the new one. The drained flags stay as they are, so seek before draining.
void ClipInput::ForgetReadPackets() {
  pending_.clear();
  for (Stream& s : streams_) {
    if (!s.decoder) continue;
    avcodec_flush_buffers(s.decoder.get());
    s.waiting_for_key = s.stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
  }
}

// Queues every packet it passes, including the key frame, so DecodeNext can replay them without
// another seek. False at the end of the file, on a read error or when the key frame has no
// timestamp.
bool ClipInput::ReadToFrontKey(std::int64_t* key_time) {
  for (;;) {
    PacketHandle packet = NewPacket();
    if (!packet || av_read_frame(format_.get(), packet.get()) < 0) return false;
    if (packet->stream_index == streams_[kFront].index && (packet->flags & AV_PKT_FLAG_KEY)) {
      *key_time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
      pending_.push_back(std::move(packet));
      return *key_time != AV_NOPTS_VALUE;
    }
    pending_.push_back(std::move(packet));
  }
}

// Leaves the reader where the front picture can be decoded from a key frame at or before from_ms.
// Zero or less does nothing, so reading goes on from the current position.
void ClipInput::SeekBefore(std::int64_t from_ms) {
  if (from_ms <= 0) return;
  const Stream& front = streams_[kFront];
  const AVRational base = front.stream->time_base;
  const std::int64_t target = front.origin + av_rescale_q(from_ms, AVRational{1, 1000}, base);
  for (std::int64_t back : kSeekBackSeconds) {
    const std::int64_t at = target - av_rescale_q(back, AVRational{1, 1}, base);
    ForgetReadPackets();
    if (avformat_seek_file(format_.get(), front.index, INT64_MIN, at, at, 0) < 0) break;
    std::int64_t key_time = 0;
    // A seek may land between key frames, and the next one may lie past the target. With the
    // target at 60 s and key frames at 58 and 62, landing at 59.9 finds 62 and is refused; the try
    // from 57 finds 58 and is accepted.
    if (ReadToFrontKey(&key_time) && key_time <= target) return;
  }
  // No try succeeded, so reading restarts at byte 0. The last try's packets must go first, or they
  // would be decoded ahead of the beginning.
  ForgetReadPackets();
  avformat_seek_file(format_.get(), -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
}

// kMore means call again, even when the packet produced no frame. After the end has been reached,
// further calls return kEnd.
ClipInput::Step ClipInput::DecodeNext(const FrameSink& sink, std::string* problem) {
  if (drained_) return Step::kEnd;
  PacketHandle packet;
  if (!pending_.empty()) {
    packet = std::move(pending_.front());
    pending_.pop_front();
  } else {
    av_packet_unref(packet_.get());
    const int read = av_read_frame(format_.get(), packet_.get());
    if (read == AVERROR_EOF) {
      // Set before draining, so the decoders are not drained again on a later call. Draining
      // brings out the frames they still hold.
      drained_ = true;
      return Drain(sink, problem) ? Step::kEnd : Step::kFailed;
    }
    if (read < 0) {
      *problem = "Reading the recording failed: " + ErrorText(read) + ".";
      return Step::kFailed;
    }
  }
  // A queued packet belongs to the local handle and is freed on return; packet_ is reused for
  // direct reads.
  const AVPacket* p = packet ? packet.get() : packet_.get();
  const Channel channel = ChannelOf(p->stream_index);
  if (channel == kChannelCount) return Step::kMore;
  Stream& s = streams_[channel];
  // Each video channel waits for its own key frame, so front and rear may start at different
  // packets.
  if (s.waiting_for_key) {
    if (!(p->flags & AV_PKT_FLAG_KEY)) return Step::kMore;
    s.waiting_for_key = false;
  }
  return Decode(s, channel, p, sink, problem) ? Step::kMore : Step::kFailed;
}

// Sends one packet, then takes out every frame that is ready, which leaves the decoder room for
// the next. A null packet starts draining, and the loop then runs until the decoder reports its
// end.
bool ClipInput::Decode(Stream& s, Channel channel, const AVPacket* packet, const FrameSink& sink,
                       std::string* problem) {
  const int sent = avcodec_send_packet(s.decoder.get(), packet);
  // A damaged packet costs its frame, not the clip: cameras lose data when the power goes.
  if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR_EOF) {
    *problem = "Decoding the recording failed: " + ErrorText(sent) + ".";
    return false;
  }
  for (;;) {
    const int got = avcodec_receive_frame(s.decoder.get(), frame_.get());
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got == AVERROR_INVALIDDATA) continue;
    if (got < 0) {
      *problem = "Decoding the recording failed: " + ErrorText(got) + ".";
      return false;
    }
    const std::int64_t time = FrameTime(frame_.get());
    // A frame without a timestamp is skipped. When the sink returns false decoding stops as
    // failed, but `problem` is not written here, so the reason has to come from the sink.
    const bool ok = time == AV_NOPTS_VALUE || sink(channel, frame_.get(), time - s.origin);
    // The frame is reused, so a sink that wants the picture for longer needs its own reference.
    av_frame_unref(frame_.get());
    if (!ok) return false;
  }
}

bool ClipInput::Drain(const FrameSink& sink, std::string* problem) {
  for (int c = 0; c < kChannelCount; ++c)
    if (!DrainChannel(static_cast<Channel>(c), sink, problem)) return false;
  return true;
}

// Gets the frames the decoder still holds for one channel. Calling it again, or for a channel
// without a decoder, does nothing and succeeds.
bool ClipInput::DrainChannel(Channel channel, const FrameSink& sink, std::string* problem) {
  Stream& s = streams_[channel];
  if (!s.decoder || s.drained) return true;
  // A drained decoder takes no more packets; the rest of the stream is left unread.
  s.drained = true;
  return Decode(s, channel, nullptr, sink, problem);
}

}  // namespace tarvix::clip
