#include <gtest/gtest.h>
#include <wx/frame.h>

#include "support/gui_helpers.h"

// Guards the test set-up itself: a real frame appears on the display with the size it was given.
TEST(ToolkitSmoke, FrameShowsWithItsSize) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "smoke", wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
  frame->SetSize(200, 120);
  frame->Show();
  tarvix::test::Pump();
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetSize(), wxSize(200, 120));
  frame->Destroy();
  tarvix::test::Pump();
}
