/*
 * Gives each of the two panes a stack of video windows that follows the pane's size, and builds
 * viewers whose players draw into them. Window 0 of each stack serves the viewer's first pair of
 * players and window 1 the second pair.
 */
#include "app/video_pane_windows.h"

#include <wx/window.h>

#include "app/video_pane.h"
#include "playback/channel_player.h"

namespace tarvix {

VideoPaneWindows::VideoPaneWindows(wxWindow& front_pane, wxWindow& rear_pane) : panes_{&front_pane, &rear_pane} {
  for (int i = 0; i < 2; ++i) {
    const wxSize size = panes_[i]->GetSize();
    windows_[i] = std::make_unique<StackedVideoWindows>(NativeVideoWindow(*panes_[i]), size.x, size.y);
    panes_[i]->Bind(wxEVT_SIZE, &VideoPaneWindows::OnPaneSize, this);
  }
}

VideoPaneWindows::~VideoPaneWindows() {
  // The panes are held by plain pointer and must still exist here.
  for (wxWindow* pane : panes_) pane->Unbind(wxEVT_SIZE, &VideoPaneWindows::OnPaneSize, this);
}

void VideoPaneWindows::OnPaneSize(wxSizeEvent& event) {
  event.Skip();
  for (int i = 0; i < 2; ++i) {
    // Both panes share this handler, so the event's source picks the stack to resize.
    if (event.GetEventObject() != panes_[i]) continue;
    const wxSize size = panes_[i]->GetSize();
    windows_[i]->Resize(size.x, size.y);
  }
}

std::unique_ptr<Viewer> VideoPaneWindows::NewViewer() {
  auto viewer = std::make_unique<Viewer>(NewChannelPlayer(0, windows_[0]->Window(0)),
                                         NewChannelPlayer(1, windows_[1]->Window(0)));
  // The callback captures this object, which must outlive the viewer's use of it; both panes
  // switch to the same index together.
  viewer->SetSecondPlayers(NewChannelPlayer(0, windows_[0]->Window(1)), NewChannelPlayer(1, windows_[1]->Window(1)),
                           [this](int index) {
                             windows_[0]->Show(index);
                             windows_[1]->Show(index);
                           });
  return viewer;
}

}  // namespace tarvix
