#pragma once
// A shown, borderless host frame at a fixed place with a plain panel of one colour, for controls under test; the
// pointer is parked away from it so that no real enter or leave event interferes.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "screen_pixels.h"
#include "skin/cursor_feedback.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"

namespace tarvix::test {

class ControlHostTest : public ::testing::Test {
 protected:
  static inline const wxColour kHostColour{0, 0, 255};

  void SetUp() override {
    MovePointer(1270, 1010);
    SetCursorFeedback(true);
    host_ = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(40, 40), wxSize(320, 240), wxNO_BORDER);
    panel_ = new wxPanel(host_, wxID_ANY);  // the only child: it fills the frame
    panel_->SetBackgroundColour(kHostColour);
    host_->Show();
    PumpUntil([&] { return WindowPixel(*panel_, wxPoint(300, 220)) == kHostColour; });
  }
  void TearDown() override {
    host_->Destroy();
    Pump();
    wxSkinManager::Free();
    SetCursorFeedback(true);
  }

  wxFrame* host_ = nullptr;
  wxPanel* panel_ = nullptr;
};

}  // namespace tarvix::test
