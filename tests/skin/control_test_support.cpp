/*
 * Builds the host frame for control tests and gives them two ways to exercise a control without
 * real input or screen reads. RenderControl calls the control's drawing directly and returns an
 * image, which PixelText turns into comparable text. SendMouse hands a made-up event straight to
 * the window's handlers. SetUp and TearDown also reset the cursor feedback switch, which outlives
 * a single test.
 */
#include "control_test_support.h"

#include <wx/dcmemory.h>
#include <wx/event.h>

#include "screen_pixels.h"
#include "skin/cursor_feedback.h"
#include "skin/skin_manager.h"
#include "skin/skin_window.h"
#include "support/gui_helpers.h"

namespace tarvix::test {

std::string ColourText(const wxColour& colour) {
  return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue());
}

std::string PixelText(const wxImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return "outside";
  return ColourText(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
}

wxImage SolidImage(int width, int height, const wxColour& colour) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  return image;
}

wxImage RenderControl(wxSkinWindow* control, const wxColour& background) {
  // The bitmap takes the control's current client size, so size the control before rendering it.
  wxBitmap bitmap(control->GetClientSize());
  {
    // The inner scope ends the drawing context before the conversion, because a bitmap should not
    // be read while a context still has it selected.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    control->Render(dc);
  }
  return bitmap.ConvertToImage();
}

void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool left_down) {
  wxMouseEvent event(type);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  event.m_x = x;
  event.m_y = y;
  event.m_leftDown = left_down;
  // Handlers run before this call returns, so a test can check their effect at once.
  window->GetEventHandler()->ProcessEvent(event);
}

void ControlTest::SetUp() {
  // The pointer starts away from the controls, so that no real enter or leave event reaches them unasked.
  MovePointer(1270, 1010);
  SetCursorFeedback(true);
  host_ = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(500, 400), wxNO_BORDER);
  host_->Show();
  Pump();
}

void ControlTest::TearDown() {
  // Destroying a top-level window is deferred; pumping lets it and its controls go before the skin
  // manager is freed.
  host_->Destroy();
  Pump();
  wxSkinManager::Free();
  SetCursorFeedback(true);
}

}  // namespace tarvix::test
