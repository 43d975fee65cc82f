// libFuzzer target: any bytes as the camera's "setup.old" from a card, through the settings reader. Every code
// it takes must be one the settings window can show.
#include <cstdint>

#include "scratch_file.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = tarvix::fuzz::ScratchPath(".old");
  if (!tarvix::fuzz::WriteScratchFile(path, data, size)) return 0;
  tarvix::CameraSettings record;
  const int taken = tarvix::ReadSettingsFile(record, path);
  if (taken < 0 || taken > 5) __builtin_trap();
  for (const tarvix::OptionCodeField& option : tarvix::kOptionCodeFields) {
    const std::int32_t code = record.*option.field;
    if (code < 0 || code > (option.highest > 1 ? option.highest : 1)) __builtin_trap();
  }
  // What the window would write back from it.
  volatile std::size_t sink = tarvix::WithCrLfLineEnds(tarvix::SetupFileText(record)).size();
  (void)sink;
  return 0;
}
