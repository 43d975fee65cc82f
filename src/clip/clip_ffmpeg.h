#pragma once
// Owning handles for FFmpeg's objects and its error texts, so that every way out of an export frees what it made.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <string>

#include "platform/error_reason.h"

namespace tarvix::clip {

struct InputCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct GraphFreer {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};

using InputHandle = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using GraphHandle = std::unique_ptr<AVFilterGraph, GraphFreer>;

inline FrameHandle NewFrame() { return FrameHandle(av_frame_alloc()); }
inline PacketHandle NewPacket() { return PacketHandle(av_packet_alloc()); }

// FFmpeg's text for an error code, e.g. "No such file or directory".
inline std::string ErrorText(int code) {
  // A system error (a full disk, a card pulled) in the program's own words.
  if (code < 0 && code > -4096) return ErrorReason(-code);
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The best timestamp of a decoded frame, in its stream's time base.
inline std::int64_t FrameTime(const AVFrame* frame) {
  return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
}

}  // namespace tarvix::clip
