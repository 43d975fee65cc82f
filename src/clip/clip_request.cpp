/*
 * Checks and words the parts of a clip request: its span, its crop and the name of its file. A
 * typed crop passes through ParseClipCrop, which judges only its form, and then CropProblem, which
 * holds it against the picture; EvenCropWithin instead builds a crop that already meets those
 * limits. The functions keep no state, and the two that look for problems return an empty text
 * when there is none.
 */
#include "clip/clip_request.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "language/text_catalog.h"

namespace tarvix {

namespace {

// Minutes do not roll over into hours, and fractions of a second are dropped: 3725900 ms gives
// "62m05s".
std::string MinutesSeconds(std::int64_t ms) {
  const std::int64_t seconds = ms / 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%lldm%02llds", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string StemOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = stem.find_last_of('.');
  // A dot in first place is part of the name, so ".mp4" stays whole, while "a.b.mp4" loses only
  // its last extension.
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  return stem;
}

}  // namespace

// Spans that differ only within a second get the same name. `to_ms` must be resolved first:
// kClipToEnd would read as "0m00s".
std::string ClipFileName(const std::string& recording_name, std::int64_t from_ms, std::int64_t to_ms) {
  return StemOf(recording_name) + "_" + MinutesSeconds(from_ms) + "-" + MinutesSeconds(to_ms) + ".mp4";
}

std::string ClipTimeText(std::int64_t ms) {
  const long long seconds = ms / 1000;
  char text[48];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

std::string SpanProblem(std::int64_t from_ms, std::int64_t to_ms, std::int64_t length_ms) {
  if (from_ms < 0) return Tr("The clip cannot start before the beginning of the recording.");
  if (to_ms <= from_ms) return Tr("The clip must end after it starts.");
  // The end is exclusive, so in a recording of 60000 ms a clip may end at 60000 but not at 60001.
  if (from_ms >= length_ms || to_ms > length_ms)
    return FillText(Tr("The clip (%s to %s) does not lie within the recording, which is %s long."),
                    {ClipTimeText(from_ms), ClipTimeText(to_ms), ClipTimeText(length_ms)});
  return {};
}

std::optional<ClipCrop> ParseClipCrop(const std::string& text) {
  ClipCrop crop;
  int* const fields[] = {&crop.width, &crop.height, &crop.x, &crop.y};
  const char separators[] = {'x', '+', '+', '\0'};
  const char* at = text.c_str();
  for (int i = 0; i < 4; ++i) {
    // strtol would skip blanks and take a sign; asking for a digit first refuses " 5", "-5" and a
    // missing number.
    if (*at < '0' || *at > '9') return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    // The last separator is the terminator, so trailing text is refused. The upper bound makes the
    // cast to int lossless and also catches numbers too long for strtol, which come back as its
    // largest value.
    if (*end != separators[i] || value > 1000000) return std::nullopt;
    *fields[i] = static_cast<int>(value);
    at = end + (i < 3 ? 1 : 0);
  }
  if (crop.width <= 0 || crop.height <= 0) return std::nullopt;
  return crop;
}

std::string ClipCropText(const ClipCrop& crop) {
  return std::to_string(crop.width) + "x" + std::to_string(crop.height) + "+" + std::to_string(crop.x) + "+" +
         std::to_string(crop.y);
}

std::string CropProblem(const ClipCrop& crop, int width, int height) {
  const std::string picture = std::to_string(width) + "x" + std::to_string(height);
  if (crop.x + crop.width > width || crop.y + crop.height > height)
    return FillText(Tr("The part %s does not lie within the front picture, which is %s."), {ClipCropText(crop), picture});
  if (crop.width % 2 != 0 || crop.height % 2 != 0)
    return FillText(Tr("The part %s must have an even width and height (the clip's H.264 picture needs them)."),
                    {ClipCropText(crop)});
  return {};
}

std::optional<ClipCrop> EvenCropWithin(const ClipCrop& part, int width, int height) {
  if (part.x <= 0 && part.y <= 0 && part.width >= width && part.height >= height) return std::nullopt;
  const int even_width = width - width % 2, even_height = height - height % 2;
  // Also guarantees that the clamps below have a lower bound no greater than their upper one.
  if (even_width < 2 || even_height < 2) return std::nullopt;
  const auto even_side = [](int side, int limit) { return std::clamp(side + side % 2, 2, limit); };
  ClipCrop crop{even_side(part.width, even_width), even_side(part.height, even_height), 0, 0};
  // For x 101 and width 333 in a picture 1920 wide, the width grows to 334 and the corner moves
  // down to 100, so columns 100 to 433 still cover the part. Limit and side are both even, so
  // clamping cannot make the corner odd.
  const auto even_corner = [](int corner, int grown, int side, int limit) {
    const int moved = corner - grown / 2;  // a side grown by one pixel grows on the left or top
    return std::clamp(moved - (moved % 2 + 2) % 2, 0, limit - side);
  };
  crop.x = even_corner(part.x, crop.width - part.width, crop.width, even_width);
  crop.y = even_corner(part.y, crop.height - part.height, crop.height, even_height);
  return crop;
}

int CropEnlargement(const ClipCrop& crop, int width, int height) {
  if (crop.width <= 0 || crop.height <= 0) return 1;
  // The smaller factor decides: 640x270 in 1920x1080 allows 3 across and 4 down, so it is enlarged
  // 3 times to 1920x810.
  return std::max(1, std::min(width / crop.width, height / crop.height));
}

}  // namespace tarvix
