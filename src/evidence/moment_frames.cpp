/*
 * Decodes a recording onward from a seek towards the wanted moment and keeps, for each camera, the
 * first frame that is not earlier than it. The frames become cairo surfaces owned by the caller,
 * and a slot stays null when nothing could be opened, decoded or converted for it.
 */
#include "evidence/moment_frames.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "clip/clip_input.h"

namespace tarvix {
namespace {

constexpr AVRational kMilliseconds{1, 1000};

// A decoded frame as a cairo picture (32-bit pixels in the machine's order, as cairo keeps them).
Picture PictureOf(const AVFrame* frame) {
  Picture picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame->width, frame->height));
  // cairo reports a failed creation through the surface's status, not through a null pointer.
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  SwsContext* scale = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                     frame->width, frame->height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr,
                                     nullptr);
  if (scale == nullptr) return nullptr;
  cairo_surface_flush(picture.get());
  std::uint8_t* planes[4] = {cairo_image_surface_get_data(picture.get()), nullptr, nullptr, nullptr};
  int strides[4] = {cairo_image_surface_get_stride(picture.get()), 0, 0, 0};
  sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
  sws_freeContext(scale);
  cairo_surface_mark_dirty(picture.get());
  return picture;
}

}  // namespace

MomentPictures PicturesAt(const std::string& recording_path, std::int64_t moment_ms) {
  MomentPictures pictures;
  clip::ClipInput input;
  std::string problem;
  if (!input.Open(recording_path, &problem)) return pictures;
  input.SeekBefore(moment_ms);
  const bool has_rear = input.Has(clip::kRear);
  const auto sink = [&](clip::Channel channel, AVFrame* frame, std::int64_t since_start) {
    if (channel == clip::kSound) return true;
    Picture& slot = channel == clip::kFront ? pictures.front : pictures.rear;
    // The moment is put into the stream's own units first: 1500 ms at a time base of 1/90000 is
    // 135000. A filled slot is kept and later frames pass by; a failed conversion leaves it null,
    // so the next frame is tried.
    if (!slot && since_start >= av_rescale_q(moment_ms, kMilliseconds, input.TimeBase(channel)))
      slot = PictureOf(frame);
    return true;
  };
  for (;;) {
    const clip::ClipInput::Step step = input.DecodeNext(sink, &problem);
    // Without a rear stream only the front picture is awaited, or the loop would go on decoding
    // after it was found.
    if (step != clip::ClipInput::Step::kMore || (pictures.front && (pictures.rear || !has_rear))) break;
  }
  return pictures;
}

}  // namespace tarvix
