/*
 * Turns commands into calls on windows handed in from outside, holding references to two of them
 * and pointers, null at first, to the others.
 */
#include "app/other_windows_part.h"

#include <wx/utils.h>

#include "homepage_setting.h"
#include "map/map_frame.h"
#include "settings/set_frame.h"

namespace tarvix {

void OtherWindowsPart::SetToolWindows(wxMapFrame* map, wxSetFrame* settings) {
  map_ = map;
  settings_ = settings;
}

// True means the command belongs to this part, not that something opened: kMapOn returns true even
// while map_ is null.
bool OtherWindowsPart::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kMapOff:
      if (map_) map_->Hide();
      return true;
    case MainCommand::kMapOn:
      if (map_) map_->Show();
      return true;
    case MainCommand::kSettings:
      // Read anew from the card.
      if (settings_) settings_->Open();
      return true;
    case MainCommand::kInformation: info_.Show(); return true;
    case MainCommand::kHomepage: wxLaunchDefaultBrowser(TARVIX_HOMEPAGE_VALUE); return true;
    case MainCommand::kQuit: frame_.Close(); return true;
    default: return false;
  }
}

}  // namespace tarvix
