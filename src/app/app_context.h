#pragma once
// What the application hands down to its windows instead of globals: where the program and the cards are, and the
// user's choices of this run.
#include <wx/string.h>

#include <functional>

#include "platform/cards.h"
#include "platform/format_tool.h"
#include "platform/removal_tool.h"
#include "settings/location_state.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

struct AppContext {
  // Absolute folder of the program, without trailing separator.
  wxString program_folder;
  // Where skin/ is: the program folder in the build, <prefix>/share/tarvix once installed.
  wxString data_folder;
  // Where cards are looked for (the system's device and mount tables unless a test says otherwise).
  CardSystem card_system;
  // The disk utility the format command hands a card to, and the disk tool that removes a card safely.
  FormatTool format_tool;
  RemovalTool removal_tool;
  // Where the recordings and the camera's settings are: the card found at start-up, a folder the user picked.
  LocationState location;
  // The unit of the speed text; every run starts in km/h.
  SpeedUnit speed_unit = SpeedUnit::kKmh;
  // Keeps the map, settings and information windows above other windows.
  std::function<void()> raise_tool_windows;
};

}  // namespace tarvix
