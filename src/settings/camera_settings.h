#pragma once
// The camera's own configuration as the settings window edits it: five option codes, the zone code and the clock.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix {

// Zone code the settings window starts with until a card gives its own: UTC+09:00.
inline constexpr const char* kDefaultZoneCode = "+,9,0";

// The six clock values written with the clock block, as typed in the settings window.
struct ClockTexts {
  std::string year;
  std::string month;
  std::string day;
  std::string hour;
  std::string minute;
  std::string second;

  bool operator==(const ClockTexts& other) const {
    return year == other.year && month == other.month && day == other.day && hour == other.hour &&
           minute == other.minute && second == other.second;
  }
};

struct CameraSettings {
  int32_t VoiceRecord = 2;       // 0 Off, 1 Low, 2 Mid, 3 High
  int32_t VoiceGuide = 2;        // 0 Off, 1 Low, 2 Mid, 3 High
  int32_t ShockSensitivity = 1;  // 0 Low, 1 Middle, 2 High
  int32_t ParkingWatch = 1;      // 0 All Recording, 1 Motion Detect
  int32_t VoltageCut = 1;        // 0 11.8 V, 1 12.0 V, 2 12.2 V, 3 23.7 V, 4 24.0 V, 5 24.2 V
  std::string zone_code = kDefaultZoneCode;
  // When on, the next write also sets the camera's clock from `clock`; a successful write turns it off.
  bool clock_option = false;
  ClockTexts clock;
};

// The clock texts the settings window fills in when the clock option is turned on: the year with four digits,
// month (1 to 12), day, hour, minute and second with two.
ClockTexts ClockTextsFor(const std::tm& local_time);

// One of the five option codes: its field and its highest valid code (the lowest is 0).
struct OptionCodeField {
  int32_t CameraSettings::*field;
  int32_t highest;
};

// The five option codes in the order the file carries them.
inline constexpr OptionCodeField kOptionCodeFields[] = {
    {&CameraSettings::VoiceRecord, 3},      {&CameraSettings::VoiceGuide, 3}, {&CameraSettings::ShockSensitivity, 2},
    {&CameraSettings::ParkingWatch, 1},     {&CameraSettings::VoltageCut, 5},
};

// The camera's zone code for an offset from UTC in minutes (east positive): sign, hours, minutes,
// e.g. +,9,0 or -,3,30; a zero offset carries the minus sign (-,0,0).
std::string FormatZoneCode(int offset_minutes);

// The offset from UTC in minutes (east positive) of a zone code as the camera writes it: a sign, a comma, the hours
// (0 to 14), a comma, the minutes (0 to 59), each one or two digits; nothing for any other text.
std::optional<int> UtcOffsetOfZoneCode(std::string_view code);

}  // namespace tarvix
