/*
 * Runs decoded frames through two FFmpeg filter graphs, one for the picture and one for the sound,
 * and hands back frames ready for the encoder. The front picture goes through its changes onto a
 * canvas, takes the rear picture on top, gets one text filter per bar field and ends in a buffer
 * sink. A graph must be built before anything is pushed into it, and the caller pulls after
 * pushing until nothing is ready. Finish ends the inputs, after which pulling drains what the
 * filters still hold. The filter pointers kept between calls belong to the graphs and live only as
 * long as they do.
 */
#include "clip/clip_compose.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <utility>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace tarvix::clip {

namespace {

using Options = std::initializer_list<std::pair<const char*, std::string>>;

// Fast and smooth enough for a small picture; the benchmark's ffmpeg command scales the same way.
constexpr const char* kScaleFlags = "bilinear";
constexpr const char* kMonospaceFont = "Monospace";

std::string Number(std::int64_t value) { return std::to_string(value); }
// Gives the form FFmpeg's rational options parse, such as 1/90000.
std::string Ratio(AVRational r) { return Number(r.num) + "/" + Number(r.den); }

// Creates a filter and sets its options one by one, so that no value (a font path, a text) needs the filter
// graph language's escaping.
AVFilterContext* AddFilter(AVFilterGraph* graph, const char* filter, const std::string& name, Options options) {
  const AVFilter* kind = avfilter_get_by_name(filter);
  // An FFmpeg build can lack a filter, drawtext for example; the null is passed on and makes the
  // build fail when the filters are linked.
  if (kind == nullptr) return nullptr;
  AVFilterContext* context = avfilter_graph_alloc_filter(graph, kind, name.c_str());
  if (context == nullptr) return nullptr;
  // Options have to be set between allocation and initialisation; the child search is what reaches
  // the options private to the filter.
  for (const auto& [key, value] : options)
    if (av_opt_set(context, key, value.c_str(), AV_OPT_SEARCH_CHILDREN) < 0) return nullptr;
  if (avfilter_init_str(context, nullptr) < 0) return nullptr;
  return context;
}

// Links the filters in a row, each one's first output to the next one's first input.
bool Chain(std::initializer_list<AVFilterContext*> filters) {
  AVFilterContext* previous = nullptr;
  for (AVFilterContext* f : filters) {
    // A filter that could not be created is caught here, so callers may create several and check
    // them all with one call.
    if (f == nullptr) return false;
    if (previous != nullptr && avfilter_link(previous, 0, f, 0) < 0) return false;
    previous = f;
  }
  return true;
}

// Makes the entry point for one camera's frames. Their pts is read in the time base given here.
// The result is null when the pixel format has no name, as with the default of -1.
AVFilterContext* AddPictureSource(AVFilterGraph* graph, const char* name, const PictureFormat& f) {
  const char* pixel_format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(f.pixel_format));
  if (pixel_format == nullptr) return nullptr;
  // Streams that do not state an aspect ratio report 0/1, which is no usable ratio; their pixels
  // are taken as square.
  const AVRational aspect = f.aspect.num > 0 && f.aspect.den > 0 ? f.aspect : AVRational{1, 1};
  return AddFilter(graph, "buffer", name,
                   {{"width", Number(f.width)}, {"height", Number(f.height)}, {"pix_fmt", pixel_format},
                    {"time_base", Ratio(f.time_base)}, {"pixel_aspect", Ratio(aspect)}});
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// The filters of a picture change from `from` on, in a row; the last one, or `from` when there is nothing to do.
AVFilterContext* AddChange(AVFilterGraph* graph, const char* name, AVFilterContext* from, const PictureChange& c) {
  const std::string prefix = name;
  AVFilterContext* last = from;
  if (c.crop) {
    // A 4:2:0 picture's colour comes in 2x2 blocks: a part that starts between them is cut from the picture with
    // full colour, or it would move to the even pixel before it.
    if (c.crop->x % 2 != 0 || c.crop->y % 2 != 0) {
      AVFilterContext* full = AddFilter(graph, "format", prefix + "_full_colour", {{"pix_fmts", "yuv444p"}});
      if (!Chain({last, full})) return nullptr;
      last = full;
    }
    // The exact option keeps the filter from rounding size and offset to the colour blocks: a part
    // 101 pixels wide stays 101 wide.
    AVFilterContext* crop = AddFilter(graph, "crop", prefix + "_crop",
                                      {{"w", Number(c.crop->width)}, {"h", Number(c.crop->height)},
                                       {"x", Number(c.crop->x)}, {"y", Number(c.crop->y)}, {"exact", "1"}});
    if (!Chain({last, crop})) return nullptr;
    last = crop;
    // This applies to a cropped picture only; without a crop the enlargement is ignored. A 320x180
    // part with a factor of 4 leaves here as 1280x720.
    if (c.enlargement > 1) {
      // Each pixel a block: nothing between them is made up.
      AVFilterContext* enlarge = AddFilter(graph, "scale", prefix + "_enlarge",
                                           {{"width", Number(c.crop->width * c.enlargement)},
                                            {"height", Number(c.crop->height * c.enlargement)},
                                            {"flags", "neighbor"}});
      if (!Chain({last, enlarge})) return nullptr;
      last = enlarge;
    }
  }
  // Neutral adjustments add no filter at all, so an unchanged picture is spared the extra pass.
  if (!c.adjustments.IsNeutral()) {
    const EqSettings eq = EqSettingsOf(c.adjustments);
    AVFilterContext* adjust = AddFilter(graph, "eq", prefix + "_adjust",
                                        {{"brightness", Decimal(eq.brightness)}, {"contrast", Decimal(eq.contrast)},
                                         {"gamma", Decimal(eq.gamma)}, {"saturation", Decimal(eq.saturation)}});
    if (!Chain({last, adjust})) return nullptr;
    last = adjust;
  }
  return last;
}

// Turns the sink's answer into the codes the header promises. A null sink, as when no sound graph
// was built, reads as the end and not as a failure.
int Pull(AVFilterContext* sink, AVFrame* out) {
  if (sink == nullptr) return -1;
  const int got = av_buffersink_get_frame(sink, out);
  if (got >= 0) return 1;
  // The graph needs more input before it can give another frame; the caller pushes and asks again.
  if (got == AVERROR(EAGAIN)) return 0;
  if (got == AVERROR_EOF) return -1;
  return -2;
}

// Names a channel layout for the filter options. When a stream gives only a channel count,
// FFmpeg's default layout for that count stands in, so 2 channels become stereo; a count of zero
// is treated as one channel.
std::string LayoutText(const AVChannelLayout& layout) {
  AVChannelLayout known{};
  if (layout.order == AV_CHANNEL_ORDER_UNSPEC || layout.nb_channels == 0)
    av_channel_layout_default(&known, layout.nb_channels > 0 ? layout.nb_channels : 1);
  else
    av_channel_layout_copy(&known, &layout);
  char text[128] = {};
  av_channel_layout_describe(&known, text, sizeof text);
  // The copy may own memory for a custom channel map, so it is released before returning.
  av_channel_layout_uninit(&known);
  return text;
}

}  // namespace

// The list is in order of preference: the first path this process can read wins.
std::string BarFontFile() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                           "/usr/share/fonts/truetype/nanum/NanumGothicCodingBold.ttf",
                           "/usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf"})
    if (access(path, R_OK) == 0) return path;
  return {};
}

// The field's value is the index, so the keys must stand in the order of the enum. PushFront
// writes under these keys and the text filters read them, which is why both sides ask here.
const char* BarMetadataKey(ClipBarField field) {
  static const char* const kKeys[kBarFieldCount] = {"tarvix.time", "tarvix.speed", "tarvix.position",
                                                    "tarvix.gsensor"};
  return kKeys[field];
}

// The eq filter's brightness is an offset with 0 as neutral, while the viewer's is neutral at 1:
// 1.25 becomes 0.25. The other three are neutral at 1 on both sides and pass through.
EqSettings EqSettingsOf(const PictureAdjustments& a) {
  return EqSettings{a.brightness - 1.0, a.contrast, a.gamma, a.saturation};
}

// The problem text is set before the first check and cleared only after the graph is configured,
// so every early return leaves it in place.
bool ClipComposer::BuildPicture(const ClipGeometry& g, const PictureFormat& front, const PictureFormat& rear,
                                const PictureChange& front_change, const PictureChange& rear_change,
                                std::string* problem) {
  picture_graph_.reset(avfilter_graph_alloc());
  AVFilterGraph* graph = picture_graph_.get();
  *problem = "The picture filters cannot be set up.";
  if (graph == nullptr) return false;
  // Filters that can work on slices of a picture (the overlay) use the machine's cores, as the encoder does.
  graph->nb_threads = 0;

  front_in_ = AddPictureSource(graph, "front", front);
  AVFilterContext* front_last = front_in_ ? AddChange(graph, "front", front_in_, front_change) : nullptr;
  // The front picture sits in the top left corner and the rest of the canvas is black. The canvas
  // must be at least as large as the picture after cropping and enlarging, or the graph cannot be
  // configured.
  AVFilterContext* canvas = AddFilter(graph, "pad", "canvas",
                                      {{"width", Number(g.width)}, {"height", Number(g.height)}, {"x", "0"},
                                       {"y", "0"}, {"color", "black"}});
  if (!Chain({front_last, canvas})) return false;
  AVFilterContext* last = canvas;

  if (g.has_rear) {
    rear_in_ = AddPictureSource(graph, "rear", rear);
    AVFilterContext* rear_changed = rear_in_ ? AddChange(graph, "rear", rear_in_, rear_change) : nullptr;
    AVFilterContext* scale = AddFilter(graph, "scale", "rear_scale",
                                       {{"width", Number(g.rear.width)}, {"height", Number(g.rear.height)},
                                        {"flags", kScaleFlags}});
    AVFilterContext* rear_last = scale;
    if (!Chain({rear_changed, scale})) return false;
    if (g.rear_border > 0) {
      const int b = g.rear_border;
      // The border goes around the scaled picture: 480x270 with a border of 2 becomes 484x274. The
      // overlay then starts 2 pixels further left and up, so the picture itself still lands on its
      // place in the geometry.
      AVFilterContext* frame = AddFilter(graph, "pad", "rear_frame",
                                         {{"width", Number(g.rear.width + 2 * b)},
                                          {"height", Number(g.rear.height + 2 * b)},
                                          {"x", Number(b)}, {"y", Number(b)}, {"color", "white"}});
      if (!Chain({scale, frame})) return false;
      rear_last = frame;
    }
    AVFilterContext* overlay = AddFilter(graph, "overlay", "rear_overlay",
                                         {{"x", Number(g.rear.x - g.rear_border)},
                                          {"y", Number(g.rear.y - g.rear_border)}, {"format", "yuv420"},
                                          // After the rear's last frame, no frozen picture: the front alone.
                                          {"eof_action", "pass"}});
    // The overlay has two inputs, which Chain cannot link: input 0 is the canvas below, input 1
    // the rear picture on top.
    if (overlay == nullptr || avfilter_link(canvas, 0, overlay, 0) < 0 || avfilter_link(rear_last, 0, overlay, 1) < 0)
      return false;
    last = overlay;
  }

  const std::string font = BarFontFile();
  for (int f = 0; f < kBarFieldCount; ++f) {
    const ClipBox& box = g.fields[f];
    // Each text is looked up in the metadata of the frame being drawn, so it can change per frame
    // without touching the graph. The overlay passes on the metadata of its main input, the front
    // frame. The text is centred by font size: in a box at y 720 and 40 high, size 24 starts at
    // 728.
    AVFilterContext* text = AddFilter(
        graph, "drawtext", std::string("bar_") + Number(f),
        {{font.empty() ? "font" : "fontfile", font.empty() ? kMonospaceFont : font},
         {"fontsize", Number(g.font_size)},
         {"fontcolor", "white"},
         {"x", Number(box.x)},
         {"y", Number(box.y + (box.height - g.font_size) / 2)},
         {"text", std::string("%{metadata:") + BarMetadataKey(static_cast<ClipBarField>(f)) + "}"}});
    if (!Chain({last, text})) return false;
    last = text;
  }
  // Whatever format the filters before settled on, the encoder gets 4:2:0 pictures.
  AVFilterContext* format = AddFilter(graph, "format", "to_encoder", {{"pix_fmts", "yuv420p"}});
  picture_out_ = AddFilter(graph, "buffersink", "picture_out", {});
  if (!Chain({last, format, picture_out_})) return false;
  // Formats are negotiated and sizes checked only here, so options that do not fit the picture may
  // fail at this point and not earlier.
  if (avfilter_graph_config(graph, nullptr) < 0) return false;
  problem->clear();
  return true;
}

bool ClipComposer::BuildSound(const SoundFormat& input, int encoder_format, int frame_size, std::int64_t length_ms,
                              std::string* problem) {
  sound_graph_.reset(avfilter_graph_alloc());
  AVFilterGraph* graph = sound_graph_.get();
  *problem = "The sound filters cannot be set up.";
  if (graph == nullptr) return false;
  graph->nb_threads = 1;
  const char* in_format = av_get_sample_fmt_name(static_cast<AVSampleFormat>(input.sample_format));
  const char* out_format = av_get_sample_fmt_name(static_cast<AVSampleFormat>(encoder_format));
  // Unknown formats have no name, and a rate of zero would give an invalid time base below.
  if (in_format == nullptr || out_format == nullptr || input.sample_rate <= 0) return false;
  const std::string layout = LayoutText(input.layout);
  const std::string rate = Number(input.sample_rate);
  // One tick is one sample, so the pts of pushed sound frames must count samples from the clip's
  // start.
  sound_in_ = AddFilter(graph, "abuffer", "sound",
                        {{"time_base", "1/" + rate}, {"sample_rate", rate}, {"sample_fmt", in_format},
                         {"channel_layout", layout}});
  // The end is turned into samples too: 10000 ms at 44100 Hz is 441000, the first sample left out.
  AVFilterContext* trim = AddFilter(
      graph, "atrim", "clip_span",
      {{"start_pts", "0"}, {"end_pts", Number(av_rescale(length_ms, input.sample_rate, 1000))}});
  // Rate and layout stay those of the input; only the sample format is converted for the encoder.
  AVFilterContext* format = AddFilter(graph, "aformat", "to_encoder",
                                      {{"sample_fmts", out_format}, {"sample_rates", rate}, {"channel_layouts", layout}});
  sound_out_ = AddFilter(graph, "abuffersink", "sound_out", {});
  if (!Chain({sound_in_, trim, format, sound_out_}) || avfilter_graph_config(graph, nullptr) < 0) return false;
  // Encoders with a fixed frame size need exactly that many samples each time; only the last frame
  // may be shorter.
  if (frame_size > 0) av_buffersink_set_frame_size(sound_out_, static_cast<unsigned>(frame_size));
  problem->clear();
  return true;
}

// The texts must be attached before the push, which empties the caller's frame. The dictionary
// copies them, so a temporary is fine as an argument.
bool ClipComposer::PushFront(AVFrame* frame, const ClipBarTexts& texts) {
  for (int f = 0; f < kBarFieldCount; ++f)
    av_dict_set(&frame->metadata, BarMetadataKey(static_cast<ClipBarField>(f)), texts[f].c_str(), 0);
  return av_buffersrc_add_frame_flags(front_in_, frame, 0) >= 0;
}

// Without a rear input, or after EndRear, this succeeds without doing anything and the frame stays
// with the caller.
bool ClipComposer::PushRear(AVFrame* frame) {
  return rear_in_ == nullptr || av_buffersrc_add_frame_flags(rear_in_, frame, 0) >= 0;
}

// A clip without a sound graph counts as success here too, and the frame is left untouched.
bool ClipComposer::PushSound(AVFrame* frame) {
  return sound_in_ == nullptr || av_buffersrc_add_frame_flags(sound_in_, frame, 0) >= 0;
}

// The pointer is cleared before the end is signalled with a null frame, so a second call, such as
// the one from Finish, does nothing and later rear frames are ignored.
bool ClipComposer::EndRear() {
  AVFilterContext* rear = rear_in_;
  rear_in_ = nullptr;
  return rear == nullptr || av_buffersrc_add_frame(rear, nullptr) >= 0;
}

// Needs a built picture graph, as the front input is not checked for null. Each call stands to the
// left of its "&& ok", so every input is ended even when an earlier one failed.
bool ClipComposer::Finish() {
  bool ok = av_buffersrc_add_frame(front_in_, nullptr) >= 0;
  ok = EndRear() && ok;
  if (sound_in_ != nullptr) ok = av_buffersrc_add_frame(sound_in_, nullptr) >= 0 && ok;
  return ok;
}

// Both may be called after any push; after Finish they give the remaining frames and then -1.
int ClipComposer::PullPicture(AVFrame* out) { return Pull(picture_out_, out); }
int ClipComposer::PullSound(AVFrame* out) { return Pull(sound_out_, out); }

// Valid only once the matching graph is built, since the sink is not checked. The filters may
// settle on another time base than the input's, so the pts of pulled frames must be read in this
// one.
AVRational ClipComposer::PictureTimeBase() const { return av_buffersink_get_time_base(picture_out_); }
AVRational ClipComposer::SoundTimeBase() const { return av_buffersink_get_time_base(sound_out_); }

}  // namespace tarvix::clip
