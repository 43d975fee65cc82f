#pragma once
// A part of the main window (the playback bar, the recording list, the telemetry display): it carries out the
// commands of its controls and shows its share of the viewer's state. Its controls stay children of the main
// window, where the skin places them.
#include "app/main_window_commands.h"
#include "playback/viewer_state.h"

namespace tarvix {

class MainWindowPart {
 public:
  virtual ~MainWindowPart() = default;
  // Carries out the command when it is this part's (`value`: the slider's value for slider commands) and says so.
  virtual bool Execute(MainCommand command, int value) = 0;
  // Makes the part's controls show the state; `previous` is what was shown before (or a default state).
  virtual void Render(const ViewerState& state, const ViewerState& previous) = 0;
};

}  // namespace tarvix
