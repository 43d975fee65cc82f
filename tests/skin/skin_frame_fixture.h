#pragma once
// Skinned frames under test: a frame that records its hooks, and skins of nine plain-coloured slices written by the
// test itself.
#include <wx/weakref.h>

#include <string>
#include <utility>
#include <vector>

#include "screen_pixels.h"
#include "skin/skin_frame.h"
#include "skin_test_support.h"
#include "support/gui_helpers.h"

namespace tarvix::test {

using Messages = std::vector<std::string>;

// Records every call of the overridable hooks; the defaults still run.
class ProbeFrame : public wxSkinFrame {
 public:
  explicit ProbeFrame(const wxString& title = "probe")
      : wxSkinFrame(nullptr, wxID_ANY, title, wxImage(), wxPoint(100, 100), wxDefaultSize, wxNO_BORDER) {}

  void OnSkinMove(const wxPoint& position, const wxPoint& grab) override { moves.push_back({position, grab}); }
  void OnSkinResize() override { ++resizes; }
  void OnMaximizeToggled(bool maximized) override { maximize_toggles.push_back(maximized); }
  void ShowSystemMenu(const wxPoint& point) override {
    menu_points.push_back(point);
    if (show_real_menu) wxSkinFrame::ShowSystemMenu(point);
  }
  using wxSkinFrame::CreateSystemMenu;

  std::vector<std::pair<wxPoint, wxPoint>> moves;
  int resizes = 0;
  std::vector<bool> maximize_toggles;
  std::vector<wxPoint> menu_points;
  bool show_real_menu = false;
};

// One slice of a test skin: its element, size and colour.
struct SliceSpec {
  const char* element;
  int width;
  int height;
  wxColour colour;
};

class SkinFrameTest : public SkinEngineTest {
 protected:
  void SetUp() override { MovePointer(1270, 1010); }
  void TearDown() override {
    for (auto& frame : frames_)
      if (frame) frame->Destroy();
    Pump();
    SkinEngineTest::TearDown();
  }

  // Writes the slices as PNG files (named after their elements) and a skin whose Frame "TestFrame" uses them, with
  // the extra attributes and children given, and loads it. The images are read when the skin is applied.
  void LoadFrameSkin(const std::vector<SliceSpec>& slices, const std::string& frame_attributes = "",
                     const std::string& extra_children = "", const std::string& root_children = "") {
    std::string xml = "<skin>" + root_children + "<Frame name=\"TestFrame\" " + frame_attributes + ">";
    for (const SliceSpec& slice : slices) {
      const std::string file = std::string(slice.element) + ".png";
      dir_.Write(file, PngBytes(slice.width, slice.height, slice.colour));
      xml += "<" + std::string(slice.element) + " skin=\"" + file + "\"/>";
    }
    xml += extra_children + "</Frame></skin>";
    ASSERT_TRUE(LoadSkin("skin.xml", xml));
  }
  void WritePng(const std::string& name, int width, int height, const wxColour& colour) {
    dir_.Write(name, PngBytes(width, height, colour));
  }

  // A frame registered as "TestFrame" with the loaded skin applied.
  ProbeFrame* MakeSkinnedFrame(const wxString& title = "probe") {
    auto* frame = new ProbeFrame(title);
    frames_.push_back(frame);
    Engine().RegisterWindow("TestFrame", frame);
    Engine().ApplySkin();
    return frame;
  }
  // Shows the frame and waits until it is on screen at its place.
  void ShowAt(wxSkinFrame& frame, const wxPoint& position) {
    frame.Move(position);
    frame.Show();
    ASSERT_TRUE(PumpUntil([&] { return frame.IsShownOnScreen() && frame.GetScreenPosition() == position; }));
    Pump();
  }

  std::vector<wxWeakRef<wxFrame>> frames_;  // destroyed after each test
};

// Nine slices of distinct colours: 10 pixel corners, 20 pixel edges and a 20 by 20 body; natural size 40 by 40.
inline std::vector<SliceSpec> SmallSlices() {
  return {{"top_left", 10, 10, wxColour(255, 0, 0)},      {"top", 20, 10, wxColour(0, 255, 0)},
          {"top_right", 10, 10, wxColour(0, 0, 255)},     {"left", 10, 20, wxColour(255, 255, 0)},
          {"right", 10, 20, wxColour(0, 255, 255)},       {"bottom_left", 10, 10, wxColour(128, 0, 0)},
          {"bottom", 20, 10, wxColour(0, 128, 0)},        {"bottom_right", 10, 10, wxColour(0, 0, 128)},
          {"body", 20, 20, wxColour(255, 255, 255)}};
}

// 20 pixel borders around a 100 by 100 body, all grey apart from a white top; natural size 140 by 140, title bar
// (20, 0, 100, 20).
inline std::vector<SliceSpec> LargeSlices() {
  const wxColour grey(90, 90, 90);
  return {{"top_left", 20, 20, grey},  {"top", 100, 20, *wxWHITE}, {"top_right", 20, 20, grey},
          {"left", 20, 100, grey},     {"right", 20, 100, grey},   {"bottom_left", 20, 20, grey},
          {"bottom", 100, 20, grey},   {"bottom_right", 20, 20, grey}, {"body", 100, 100, wxColour(200, 200, 200)}};
}

}  // namespace tarvix::test
