/*
 * Turns numbers into the texts that the settings window and the camera's settings file carry.
 */
#include "settings/camera_settings.h"

#include <cstdio>
#include <cstdlib>

namespace tarvix {

// The split works on the magnitude so the minutes never get a sign of their own: -570 gives 9 and
// 30, hence "-,9,30".
std::string FormatZoneCode(int offset_minutes) {
  const int magnitude = std::abs(offset_minutes);
  return std::string(offset_minutes > 0 ? "+," : "-,") + std::to_string(magnitude / 60) + "," +
         std::to_string(magnitude % 60);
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
