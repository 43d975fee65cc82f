#pragma once
// The viewer's four players and the windows they draw into: in each video pane two stacked windows, one for the
// camera's player that shows and one for the player that prepares the next recording; they keep the pane's size.
#include <memory>

#include "platform/stacked_video_windows.h"
#include "playback/viewer.h"

class wxSizeEvent;
class wxWindow;

namespace tarvix {

class VideoPaneWindows {
 public:
  VideoPaneWindows(wxWindow& front_pane, wxWindow& rear_pane);
  ~VideoPaneWindows();
  VideoPaneWindows(const VideoPaneWindows&) = delete;
  VideoPaneWindows& operator=(const VideoPaneWindows&) = delete;

  // A viewer whose players draw into these windows. It must go before they do.
  std::unique_ptr<Viewer> NewViewer();

 private:
  void OnPaneSize(wxSizeEvent& event);

  wxWindow* panes_[2];
  std::unique_ptr<StackedVideoWindows> windows_[2];
};

}  // namespace tarvix
