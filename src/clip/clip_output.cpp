/*
 * Compresses composed frames with libx264 and AAC and interleaves the packets into one MP4 file.
 * The calls have a fixed order: OpenEncoders, then Start, which copies the stream parameters out
 * of the opened encoders, then WritePicture and WriteSound, then Finish. Frames of both kinds and
 * the final draining go through Encode, which reuses a single packet. A null sound encoder marks a
 * clip without sound throughout. A step that fails returns false with a message and leaves the
 * cleaning up to the destructor.
 */
#include "clip/clip_output.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace tarvix::clip {

namespace {

std::string WriteProblem(int code) { return "The clip could not be written: " + ErrorText(code) + "."; }

}  // namespace

ClipOutput::~ClipOutput() { Close(); }

// After a completed Finish only the context is left to free. After a failure the file may still be
// open and is closed here without a trailer, so what is on disk is not a finished clip.
void ClipOutput::Close() {
  if (muxer_ == nullptr) return;
  // avformat_free_context frees the streams but does not close the file, so this must come first.
  if (muxer_->pb != nullptr) avio_closep(&muxer_->pb);
  avformat_free_context(muxer_);
  muxer_ = nullptr;
}

bool ClipOutput::OpenEncoders(const PictureSettings& p, const SoundSettings& s, std::string* problem) {
  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (h264 == nullptr) {
    *problem = "This system's FFmpeg libraries have no H.264 encoder (libx264).";
    return false;
  }
  picture_.reset(avcodec_alloc_context3(h264));
  if (!picture_) {
    *problem = "The H.264 encoder cannot be started.";
    return false;
  }
  AVCodecContext* v = picture_.get();
  v->width = p.width;
  v->height = p.height;
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  v->time_base = p.time_base;
  v->framerate = p.frame_rate;
  v->sample_aspect_ratio = p.aspect;
  // Multiplying before dividing keeps fractional rates close: 25/1 gives 50 frames, 30000/1001
  // gives 60000/1001 = 59. A zero denominator falls back to 50.
  v->gop_size = p.frame_rate.den > 0 ? kKeyFrameSeconds * p.frame_rate.num / p.frame_rate.den : 50;
  v->thread_count = 0;
  // MP4 keeps the parameter sets once, in the file's header.
  v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // These options belong to libx264 itself, hence priv_data, and they take effect only if set
  // before avcodec_open2.
  av_opt_set(v->priv_data, "preset", kX264Preset, 0);
  av_opt_set(v->priv_data, "crf", kX264Crf, 0);
  if (const int opened = avcodec_open2(v, h264, nullptr); opened < 0) {
    *problem = "The H.264 encoder cannot be started: " + ErrorText(opened) + ".";
    return false;
  }

  if (s.sample_rate <= 0) return true;
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  sound_.reset(aac ? avcodec_alloc_context3(aac) : nullptr);
  if (!sound_) {
    *problem = "This system's FFmpeg libraries have no AAC encoder.";
    return false;
  }
  AVCodecContext* a = sound_.get();
  a->sample_rate = s.sample_rate;
  a->sample_fmt = aac->sample_fmts ? aac->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  // The encoder needs a definite layout. Two channels in no stated order become stereo, and a
  // count of 0 becomes mono.
  if (s.layout.order == AV_CHANNEL_ORDER_UNSPEC || s.layout.nb_channels == 0)
    av_channel_layout_default(&a->ch_layout, s.layout.nb_channels > 0 ? s.layout.nb_channels : 1);
  else
    av_channel_layout_copy(&a->ch_layout, &s.layout);
  a->bit_rate = kSoundBitRate;
  // One tick is one sample, so sound pts count samples: at 48000 Hz a frame of 1024 samples
  // advances them by 1024.
  a->time_base = AVRational{1, s.sample_rate};
  a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(a, aac, nullptr); opened < 0) {
    *problem = "The AAC encoder cannot be started: " + ErrorText(opened) + ".";
    return false;
  }
  return true;
}

int ClipOutput::SoundSampleFormat() const { return sound_ ? sound_->sample_fmt : AV_SAMPLE_FMT_NONE; }
// avcodec_open2 sets the frame size, so the value holds only after OpenEncoders; 0 means there is
// no sound.
int ClipOutput::SoundFrameSize() const { return sound_ ? sound_->frame_size : 0; }

bool ClipOutput::Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& tags,
                       std::string* problem) {
  // "file:" keeps a colon in the name from being taken for a protocol, also when the muxer reopens the file to
  // move its index to the front.
  const std::string url = "file:" + path;
  if (const int made = avformat_alloc_output_context2(&muxer_, nullptr, "mp4", url.c_str()); made < 0) {
    *problem = WriteProblem(made);
    return false;
  }
  // Both strings are copied, and a key given twice keeps its last value.
  for (const auto& [key, value] : tags) av_dict_set(&muxer_->metadata, key.c_str(), value.c_str(), 0);
  picture_stream_ = avformat_new_stream(muxer_, nullptr);
  if (picture_stream_ == nullptr || avcodec_parameters_from_context(picture_stream_->codecpar, picture_.get()) < 0) {
    *problem = "The clip could not be set up.";
    return false;
  }
  // Only a wish: avformat_write_header may choose another time base, which is why Encode rescales
  // to the stream's own.
  picture_stream_->time_base = picture_->time_base;
  picture_stream_->avg_frame_rate = picture_->framerate;
  if (sound_) {
    sound_stream_ = avformat_new_stream(muxer_, nullptr);
    if (sound_stream_ == nullptr || avcodec_parameters_from_context(sound_stream_->codecpar, sound_.get()) < 0) {
      *problem = "The clip could not be set up.";
      return false;
    }
    sound_stream_->time_base = sound_->time_base;
  }
  if (const int opened = avio_open(&muxer_->pb, url.c_str(), AVIO_FLAG_WRITE); opened < 0) {
    *problem = WriteProblem(opened);
    return false;
  }
  AVDictionary* options = nullptr;
  // The index at the front: the clip starts playing before it has been downloaded whole.
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int started = avformat_write_header(muxer_, &options);
  // Freed before the result is looked at, because entries the muxer did not take remain in it on
  // either path.
  av_dict_free(&options);
  if (started < 0) {
    *problem = WriteProblem(started);
    return false;
  }
  header_written_ = true;
  return true;
}

// A null `frame` starts draining, after which the encoder accepts no further frames.
bool ClipOutput::Encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame, std::string* problem) {
  const int sent = avcodec_send_frame(encoder, frame);
  if (sent < 0 && sent != AVERROR_EOF) {
    *problem = "Encoding the clip failed: " + ErrorText(sent) + ".";
    return false;
  }
  // One frame may give no packet or several. Emptying the encoder each time also keeps the next
  // avcodec_send_frame from answering EAGAIN, which would count as a failure above.
  for (;;) {
    const int got = avcodec_receive_packet(encoder, packet_.get());
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) {
      *problem = "Encoding the clip failed: " + ErrorText(got) + ".";
      return false;
    }
    // If the muxer chose 1/12800 for an encoder at 1/25, pts 3 becomes 1536.
    av_packet_rescale_ts(packet_.get(), encoder->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    // Takes over the packet's data and leaves packet_ blank for the next round. Packets may be
    // held back to order the streams, so an error here can concern an earlier one.
    if (const int written = av_interleaved_write_frame(muxer_, packet_.get()); written < 0) {
      *problem = WriteProblem(written);
      return false;
    }
  }
}

bool ClipOutput::WritePicture(AVFrame* frame, std::string* problem) {
  frame->pict_type = AV_PICTURE_TYPE_NONE;
  return Encode(picture_.get(), picture_stream_, frame, problem);
}

bool ClipOutput::WriteSound(const AVFrame* frame, std::string* problem) {
  return !sound_ || Encode(sound_.get(), sound_stream_, frame, problem);
}

bool ClipOutput::Finish(std::string* problem) {
  if (!Encode(picture_.get(), picture_stream_, nullptr, problem)) return false;
  if (sound_ && !Encode(sound_.get(), sound_stream_, nullptr, problem)) return false;
  // Both encoders must be drained by now, since no packet can follow the trailer.
  if (const int ended = av_write_trailer(muxer_); ended < 0) {
    *problem = WriteProblem(ended);
    return false;
  }
  // Closing flushes the last bytes: a full disk shows here.
  const int closed = avio_closep(&muxer_->pb);
  // avio_closep clears pb even when it fails, so Close does not close the file a second time.
  if (closed < 0) {
    *problem = WriteProblem(closed);
    return false;
  }
  return true;
}

}  // namespace tarvix::clip
