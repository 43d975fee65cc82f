#include "settings/camera_settings.h"

#include <cstdlib>

namespace tarvix {

std::string FormatZoneCode(int offset_minutes) {
  const int magnitude = std::abs(offset_minutes);
  return std::string(offset_minutes > 0 ? "+," : "-,") + std::to_string(magnitude / 60) + "," +
         std::to_string(magnitude % 60);
}

}  // namespace tarvix
