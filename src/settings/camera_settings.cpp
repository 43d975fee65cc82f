/*
 * Converts between the texts the camera uses and plain numbers: a UTC offset in minutes to and
 * from a zone code, and a std::tm to six zero-padded clock strings. The functions share no state,
 * and parsing answers nullopt for text it cannot take whole.
 */
#include "settings/camera_settings.h"

#include <cstdio>
#include <cstdlib>

namespace tarvix {

// The sign is split off first, so that division and remainder work on a positive number: -210
// gives "-,", then 210 / 60 = 3 and 210 % 60 = 30, hence -,3,30.
std::string FormatZoneCode(int offset_minutes) {
  const int magnitude = std::abs(offset_minutes);
  return std::string(offset_minutes > 0 ? "+," : "-,") + std::to_string(magnitude / 60) + "," +
         std::to_string(magnitude % 60);
}

namespace {

// One or two decimal digits at `text[at]`, advancing `at` past them.
std::optional<int> SmallNumberAt(std::string_view text, size_t& at) {
  int value = 0;
  size_t digits = 0;
  while (at < text.size() && digits < 2 && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> UtcOffsetOfZoneCode(std::string_view code) {
  if (code.size() < 5 || (code[0] != '+' && code[0] != '-') || code[1] != ',') return std::nullopt;
  size_t at = 2;
  const std::optional<int> hours = SmallNumberAt(code, at);
  if (!hours || at >= code.size() || code[at] != ',') return std::nullopt;
  ++at;
  const std::optional<int> minutes = SmallNumberAt(code, at);
  // Requiring the end of the text here also refuses a third digit: in +,9,000 the minutes stop
  // after two zeros and one is left over.
  if (!minutes || at != code.size() || *hours > 14 || *minutes > 59) return std::nullopt;
  const int magnitude = *hours * 60 + *minutes;
  return code[0] == '+' ? magnitude : -magnitude;
}

namespace {

std::string Padded(const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ClockTexts ClockTextsFor(const std::tm& t) {
  return {Padded("%04d", t.tm_year + 1900), Padded("%02d", t.tm_mon + 1), Padded("%02d", t.tm_mday),
          Padded("%02d", t.tm_hour),        Padded("%02d", t.tm_min),     Padded("%02d", t.tm_sec)};
}

}  // namespace tarvix
