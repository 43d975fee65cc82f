#pragma once
// Shared pieces of the skinned control tests: a shown host frame, pixels of drawn bitmaps, mouse events.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <string>

class wxSkinWindow;

namespace tarvix::test {

// Colour of one pixel as "r,g,b", so that a failed comparison prints something readable.
std::string PixelText(const wxImage& image, int x, int y);
std::string ColourText(const wxColour& colour);

// A solid picture of one colour.
wxImage SolidImage(int width, int height, const wxColour& colour);

// Draws a skinned control as its paint does, into a bitmap of its client size cleared to a background colour.
wxImage RenderControl(wxSkinWindow* control, const wxColour& background = wxColour(255, 255, 255));

// Sends a mouse event of the given type at a point in the window's client area, through its event handlers.
void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool left_down = false);

// Each test gets a shown borderless frame at the screen's corner to put its controls in.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  wxFrame* host_ = nullptr;
};

}  // namespace tarvix::test
