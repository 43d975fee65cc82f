#pragma once
// The played and total time texts and the loading bar value for player 0's position in its recording.
#include <string>

namespace tarvix {

struct TimeDisplay {
  std::string played;   // btxt_play_hour, "%02d:%02d" (minutes within the hour, seconds)
  std::string total;    // btxt_tot_hour, "/%02d:%02d"
  int loading_bar = 0;  // sln_main_loading (maximum 100): position in per cent less one, 0 below 3 per cent
};

// `position` from 0 to 1 and the duration in milliseconds. Hours are dropped (61 minutes show as 01). A position
// outside 0..1 (a stopped player reports -1) or not a number counts as 0, a negative duration as 0.
TimeDisplay TimeDisplayFor(double position, int duration_ms);

}  // namespace tarvix
