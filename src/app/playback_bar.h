#pragma once
// The playback bar of the main window: play, pause, stop, next and previous, the four rates, the loading bar and
// the time texts, the volume slider and muting, and the current recording's name and kind.
#include "app/main_window_part.h"
#include "app/main_window_parts.h"

class wxWindow;

namespace tarvix {

class Viewer;

class PlaybackBar : public MainWindowPart {
 public:
  // `frame` takes the keyboard focus after a slider moved.
  PlaybackBar(MainWindowParts& parts, Viewer& viewer, wxWindow& frame);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

 private:
  void ShowTime(const ViewerState& state);

  MainWindowParts& parts_;
  Viewer& viewer_;
  wxWindow& frame_;
};

}  // namespace tarvix
