// libFuzzer target: any bytes as the text of the camera's "setup.old" from a card, through the settings reader.
// Every code it takes must be one the settings window can show, and the zone code one that can be written back.
#include <cstdint>
#include <string_view>

#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvix::CameraSettings record;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int taken = tarvix::ReadSettingsText(record, text).codes_taken;
  if (taken < 0 || taken > 5) __builtin_trap();
  for (const tarvix::OptionCodeField& option : tarvix::kOptionCodeFields) {
    const std::int32_t code = record.*option.field;
    if (code < 0 || code > (option.highest > 1 ? option.highest : 1)) __builtin_trap();
  }
  if (!tarvix::UtcOffsetOfZoneCode(record.zone_code)) __builtin_trap();
  // What the window would write back from it.
  volatile std::size_t sink = tarvix::WithCrLfLineEnds(tarvix::SetupFileText(record)).size();
  (void)sink;
  return 0;
}
