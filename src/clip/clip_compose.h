#pragma once
// Composes a clip's picture and sound with FFmpeg's filters: the front picture on a canvas with room for the bar,
// the rear picture scaled into its place (overlay), the bar's texts drawn per frame (drawtext, one per value, each
// reading its text from the frame's metadata), and the sound cut to the clip and re-chunked for the encoder.
#include <cstdint>
#include <optional>
#include <string>

#include "clip/clip_bar.h"
#include "clip/clip_ffmpeg.h"
#include "clip/clip_geometry.h"

namespace tarvix::clip {

// A decoded picture stream as the filters take it.
struct PictureFormat {
  int width = 0;
  int height = 0;
  int pixel_format = -1;  // AVPixelFormat
  AVRational time_base{1, 90000};
  AVRational aspect{0, 1};
};

// A decoded sound stream as the filters take it.
struct SoundFormat {
  int sample_rate = 0;
  int sample_format = -1;  // AVSampleFormat
  AVChannelLayout layout{};
};

// What is done to a camera's picture before it is placed: a part of it taken and enlarged by a whole factor (each
// pixel a square block), and the viewer's picture adjustments.
struct PictureChange {
  std::optional<ClipCrop> crop;
  int enlargement = 1;
  PictureAdjustments adjustments;
};

// The picture adjustments as the options of FFmpeg's eq filter (brightness, contrast, gamma, saturation).
struct EqSettings {
  double brightness = 0, contrast = 1, gamma = 1, saturation = 1;
};
EqSettings EqSettingsOf(const PictureAdjustments& adjustments);

// The font file the bar is drawn with: DejaVu Sans Mono Bold, else Nanum Gothic Coding (both Debian packages);
// empty when neither is there (the filter then asks fontconfig for a monospaced font).
std::string BarFontFile();

// The frame metadata key that carries a bar field's text to its drawtext filter.
const char* BarMetadataKey(ClipBarField field);

class ClipComposer {
 public:
  // Builds the picture graph; `rear` is used only when the geometry has a rear picture.
  bool BuildPicture(const ClipGeometry& geometry, const PictureFormat& front, const PictureFormat& rear,
                    const PictureChange& front_change, const PictureChange& rear_change, std::string* problem);
  // Builds the sound graph: everything before 0 and from `length_ms` on is cut off; the output comes in frames of
  // `frame_size` samples (0: as they come) in `encoder_format`.
  bool BuildSound(const SoundFormat& input, int encoder_format, int frame_size, std::int64_t length_ms,
                  std::string* problem);
  bool HasSound() const { return sound_graph_ != nullptr; }

  // The inputs take frames whose pts counts from the clip's start in their own time base; the front frame carries
  // its bar texts. Frames are taken over (unreferenced).
  bool PushFront(AVFrame* frame, const ClipBarTexts& texts);
  bool PushRear(AVFrame* frame);
  bool PushSound(AVFrame* frame);
  // No more rear frames: the front shows alone from the last one on.
  bool EndRear();
  // No more input frames.
  bool Finish();

  // Takes the next composed frame: 1 when `out` got one, 0 when none is ready yet, -1 at the end, < -1 on failure.
  int PullPicture(AVFrame* out);
  int PullSound(AVFrame* out);

  AVRational PictureTimeBase() const;
  AVRational SoundTimeBase() const;

 private:
  GraphHandle picture_graph_;
  GraphHandle sound_graph_;
  AVFilterContext* front_in_ = nullptr;
  AVFilterContext* rear_in_ = nullptr;
  AVFilterContext* picture_out_ = nullptr;
  AVFilterContext* sound_in_ = nullptr;
  AVFilterContext* sound_out_ = nullptr;
};

}  // namespace tarvix::clip
