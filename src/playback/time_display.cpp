/*
 * Turns a playback position into clock texts and a bar value, after forcing both inputs into
 * range.
 */
#include "playback/time_display.h"

#include <cmath>
#include <cstdio>

namespace tarvix {
namespace {

std::string MinutesAndSeconds(const char* format, long long milliseconds) {
  const long long seconds = milliseconds / 1000;
  const long long minutes = seconds / 60;
  char text[16];
  // 3,661,999 ms gives 3661 seconds and 61 minutes, so 01:01.
  std::snprintf(text, sizeof text, format, static_cast<int>(minutes % 60), static_cast<int>(seconds % 60));
  return text;
}

}  // namespace

TimeDisplay TimeDisplayFor(double position, int duration_ms) {
  // Negated so that NaN, which fails both comparisons, also becomes 0 before the integer casts.
  if (!(position >= 0 && position <= 1)) position = 0;
  const long long total = duration_ms > 0 ? duration_ms : 0;
  const auto played = static_cast<long long>(position * static_cast<double>(total));
  // Truncates: 0.5 gives bar 49, 1 gives 99.
  const int percent = static_cast<int>(position * 100);
  return TimeDisplay{MinutesAndSeconds("%02d:%02d", played), MinutesAndSeconds("/%02d:%02d", total),
                     percent >= 3 ? percent - 1 : 0};
}

}  // namespace tarvix
