#pragma once
// What an evidence clip export is asked to do and what it reports back: the request a window or the command line
// fills in, the progress it is told about, and the outcome with the files written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "evidence/clock_zone.h"
#include "library/export_job.h"
#include "playback/player.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

// Where the rear camera goes: a small picture in the front picture's top right corner, or beside the front picture
// at the same height.
enum class ClipLayout { kPictureInPicture, kSideBySide };

// A clip end at the end of the recording, whatever its length.
inline constexpr std::int64_t kClipToEnd = -1;

// A further recording a clip goes on into, and the part of it taken.
struct ClipPiece {
  std::string input_path;
  std::string recording_name;  // empty: the input's file name
  std::int64_t from_ms = 0;    // in playback time from the recording's first frame
  std::int64_t to_ms = kClipToEnd;
};

// A part of a picture in its own pixels, as WxH+X+Y.
struct ClipCrop {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool operator==(const ClipCrop& o) const {
    return width == o.width && height == o.height && x == o.x && y == o.y;
  }
};

struct ClipRequest {
  std::string input_path;      // the recording; only read
  std::string recording_name;  // names the files and carries the start time; empty: the input's file name
  std::int64_t from_ms = 0;    // span, in playback time from the recording's first frame
  std::int64_t to_ms = kClipToEnd;
  // The recordings the clip goes on into, in order: each piece's first frame follows the last frame of the one
  // before, with no gap and no frame twice (a drive's next recordings; SetDriveSpan fills them).
  std::vector<ClipPiece> following;
  // The front picture is this part of the recording's, enlarged by the largest whole factor that keeps it within
  // the recording's picture size, each pixel a square block (nothing invented between them).
  std::optional<ClipCrop> front_crop;
  // Each camera's picture as the viewer shows it adjusted; neutral: as recorded.
  PictureAdjustments front_adjustments;
  PictureAdjustments rear_adjustments;
  ClipLayout layout = ClipLayout::kPictureInPicture;
  SpeedUnit speed_unit = SpeedUnit::kKmh;
  std::string output_folder;  // the video is named by ClipFileName in this folder...
  std::string output_path;    // ...unless this names it; the track files take its stem with .gpx and .csv
  ClockZone zone;             // the camera clock's offset from UTC, for the times in the files
};


// "<recording name without extension>_<from>-<to>.mp4", each end as minutes and seconds, e.g.
// "Event_15_05_21_13_09_12_0m05s-0m35s.mp4".
std::string ClipFileName(const std::string& recording_name, std::int64_t from_ms, std::int64_t to_ms);

// "0:35", "1:02:05": a length or a moment for messages.
std::string ClipTimeText(std::int64_t ms);

// Why the span cannot be cut from a recording `length_ms` long (`to_ms` already resolved from kClipToEnd);
// empty when it can.
std::string SpanProblem(std::int64_t from_ms, std::int64_t to_ms, std::int64_t length_ms);

// "WxH+X+Y" as a crop; nothing when the text is not of that form (whole numbers, W and H above 0).
std::optional<ClipCrop> ParseClipCrop(const std::string& text);
std::string ClipCropText(const ClipCrop& crop);
// Why `crop` cannot be cut from a picture of `width` x `height`: outside it, or an odd width or height (the H.264
// pictures of a clip have even sizes); empty when it can.
std::string CropProblem(const ClipCrop& crop, int width, int height);
// A part shown by the viewer's zoom as a crop a clip can take: its sides and corner moved onto even pixels (the
// part's centre kept as near as that allows) and kept within a picture of `width` x `height`; nothing when the part is
// the whole picture.
std::optional<ClipCrop> EvenCropWithin(const ClipCrop& part, int width, int height);
// The whole factor a crop is enlarged by in a clip of a recording whose picture is `width` x `height`.
int CropEnlargement(const ClipCrop& crop, int width, int height);

}  // namespace tarvix
