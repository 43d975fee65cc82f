#include "telemetry/degrees_text.h"

#include <charconv>
#include <cmath>

namespace tarvix {
namespace {

constexpr double kLatitudeLimit = 9000;
constexpr double kLongitudeLimit = 18000;

double InRangeOrZero(double value, double limit) {
  return (std::isfinite(value) && value <= limit && value >= -limit) ? value : 0.0;
}

}  // namespace

std::string FormatDegrees(double value) {
  // Fixed notation of the largest double has 309 integer digits.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

double NmeaToDegrees(double nmea) {
  const double whole = std::trunc(nmea);
  // Integer division by 100 toward zero, exact for every finite value.
  const double degrees = (whole - std::fmod(whole, 100.0)) / 100.0;
  return degrees + (nmea - 100.0 * degrees) / 60.0;
}

std::vector<std::string> MovePosArguments(double latitude_nmea, double longitude_nmea) {
  return {FormatDegrees(NmeaToDegrees(InRangeOrZero(latitude_nmea, kLatitudeLimit))),
          FormatDegrees(NmeaToDegrees(InRangeOrZero(longitude_nmea, kLongitudeLimit)))};
}

}  // namespace tarvix
