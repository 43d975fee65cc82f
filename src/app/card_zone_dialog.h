#pragma once
// Asks for the time zone of the camera's clock when the card's settings file does not tell it, so that an evidence
// package can give its times in UTC too; the choice is remembered for the card.
#include <wx/window.h>

#include <optional>
#include <string>

#include "evidence/clock_zone.h"
#include "language/text_catalog.h"

namespace tarvix {

class UserSettings;

// The title of the question, for tests that answer it.
inline constexpr const char* kCardZoneTitle = N_("camera time zone");

// The zone of the recording's card: `zone` itself when known; otherwise the user's choice from the zone list
// (remembered in `settings` for the card and saved) or, chosen too, unknown. Nothing when the user cancelled.
std::optional<ClockZone> AskCardZoneIfUnknown(wxWindow* parent, const std::string& recording_path,
                                              const ClockZone& zone, UserSettings& settings);

}  // namespace tarvix
