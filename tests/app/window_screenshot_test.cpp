// Screenshots of each of the program's windows as a user sees them, on the bare X server and under openbox: the
// screen's own image (the root window's, whatever is on top) is read where the window stands, and the places a user
// looks at must show the window's skin, its cameras, its graph or its map page. A window that opens behind another
// or off the screen fails.
#include <gtest/gtest.h>
#include <wx/display.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "app/capture_frame.h"
#include "app/desk_window_fixture.h"
#include "app/gsensor_graph_view.h"
#include "map/map_frame.h"
#include "platform/browser_pane.h"
#include "settings/set_frame.h"
#include "skin/control_test_support.h"
#include "skin/skin_button.h"
#include "support/gui_helpers.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

bool Near(const Rgb& shown, const wxColour& wanted, int tolerance) {
  return std::abs(shown.red - wanted.Red()) <= tolerance && std::abs(shown.green - wanted.Green()) <= tolerance &&
         std::abs(shown.blue - wanted.Blue()) <= tolerance;
}

// A screen capture of where the screen shows a window; nothing when the window is not wholly on the screen.
std::optional<ScreenImage> CaptureOf(wxWindow& window) {
  const std::optional<wxRect> rect = OnScreen(window);
  if (!rect) return std::nullopt;
  return CaptureScreen(rect->x, rect->y, rect->width, rect->height);
}

bool WhollyOnScreen(wxWindow& window) {
  const std::optional<wxRect> rect = OnScreen(window);
  return rect && wxDisplay(&window).GetGeometry().Contains(*rect);
}

// Of the points of a 10-pixel grid where a frame's own skin shows (no shown control over them, not cut out of its
// shape), the share at which the screen shows the skin's colour; -1 when it cannot be read.
double SkinShownShare(wxSkinFrame& frame) {
  const std::optional<ScreenImage> screen = CaptureOf(frame);
  const wxImage& skin = frame.GetBackground();
  if (!screen || !skin.IsOk()) return -1;
  int looked = 0, shown = 0;
  for (int y = 5; y < skin.GetHeight(); y += 10) {
    for (int x = 5; x < skin.GetWidth(); x += 10) {
      if (skin.HasMask() && skin.IsTransparent(x, y)) continue;
      bool covered = false;
      for (const wxWindow* child : frame.GetChildren())
        covered = covered || (child->IsShown() && child->GetRect().Contains(x, y));
      const wxPoint point = frame.ClientToScreen(wxPoint(x, y));
      if (covered || !wxRect(screen->x, screen->y, screen->width, screen->height).Contains(point)) continue;
      ++looked;
      const wxColour wanted(skin.GetRed(x, y), skin.GetGreen(x, y), skin.GetBlue(x, y));
      if (Near(screen->At(point.x, point.y), wanted, 12)) ++shown;
    }
  }
  return looked < 50 ? -1 : static_cast<double>(shown) / looked;
}

// The same for a skinned control's picture in its normal state.
double ControlShownShare(wxSkinWindow& control) {
  const wxRect rect = control.GetScreenRect();
  const std::optional<ScreenImage> screen = CaptureScreen(rect.x, rect.y, rect.width, rect.height);
  const wxImage& picture = control.GetNormalImage();
  if (!screen || !picture.IsOk()) return -1;
  int looked = 0, shown = 0;
  for (int y = 0; y < std::min(rect.height, picture.GetHeight()); y += 2) {
    for (int x = 0; x < std::min(rect.width, picture.GetWidth()); x += 2) {
      if ((picture.HasMask() || picture.HasAlpha()) && picture.IsTransparent(x, y)) continue;
      ++looked;
      const wxColour wanted(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
      if (Near(screen->At(rect.x + x, rect.y + y), wanted, 12)) ++shown;
    }
  }
  return looked < 20 ? -1 : static_cast<double>(shown) / looked;
}

// How many pixels of a screen rectangle are near a colour.
int PixelsNear(const wxRect& rect, const wxColour& colour) {
  const std::optional<ScreenImage> screen = CaptureScreen(rect.x, rect.y, rect.width, rect.height);
  if (!screen) return 0;
  int count = 0;
  for (const Rgb& pixel : screen->pixels) count += Near(pixel, colour, 30) ? 1 : 0;
  return count;
}

// How many different colours a screen rectangle shows.
std::size_t ColoursIn(const wxRect& rect) {
  const std::optional<ScreenImage> screen = CaptureScreen(rect.x, rect.y, rect.width, rect.height);
  std::set<std::tuple<int, int, int>> colours;
  if (screen)
    for (const Rgb& pixel : screen->pixels) colours.insert({pixel.red, pixel.green, pixel.blue});
  return colours.size();
}

using WindowScreenshot = MainWindowOnDesk;

TEST_P(WindowScreenshot, TheMainWindowShowsBothCamerasTheGraphAndItsSkinnedControls) {
  StartPlayingLongEvent();
  MainWindowParts& p = parts();
  // The telemetry is read once the pictures are up, so the graph comes a moment after them.
  ASSERT_TRUE(PumpUntil([&] { return frame().Graph().HasWholeGraph(); }, kPictureLimitMs));
  EXPECT_TRUE(WhollyOnScreen(frame())) << Describe(frame());
  const wxPoint front = CentreOf(p.videoplayer0->GetScreenRect());
  const wxPoint rear = CentreOf(p.videoplayer1->GetScreenRect());
  EXPECT_TRUE(PumpUntil([&] { return ShowsFrontCamera(front) && ShowsRearCamera(rear); }, kPictureLimitMs))
      << "front " << ColourAt(front) << ", rear " << ColourAt(rear);
  // The graph's three axes in their colours.
  const wxRect graph = frame().Graph().GetScreenRect();
  for (const wxColour& line : {wxColour(230, 0, 0), wxColour(0, 140, 0), wxColour(0, 150, 220)})
    EXPECT_TRUE(PumpUntil([&] { return PixelsNear(graph, line) > 20; }, kWindowLimitMs))
        << ColourText(line) << " on " << PixelsNear(graph, line) << " pixels of the graph";
  EXPECT_TRUE(PumpUntil([&] { return SkinShownShare(frame()) > 0.9; }, kWindowLimitMs))
      << "the main window's skin shows on " << SkinShownShare(frame()) << " of its surface";
  for (wxSkinWindow* control : {static_cast<wxSkinWindow*>(p.btn_setting), static_cast<wxSkinWindow*>(p.btn_info),
                                static_cast<wxSkinWindow*>(p.btn_event)})
    EXPECT_TRUE(PumpUntil([&] { return ControlShownShare(*control) > 0.8; }, kWindowLimitMs))
        << control->GetName() << " shows its picture on " << ControlShownShare(*control);
}

TEST_P(WindowScreenshot, TheMapWindowShowsItsSkinAndTheMapPage) {
  StartShown();
  ASSERT_TRUE(OpenWith(parts().btn_map_on, map())) << Describe(map());
  EXPECT_TRUE(WhollyOnScreen(map())) << Describe(map());
  EXPECT_TRUE(PumpUntil([&] { return SkinShownShare(map()) > 0.9; }, kWindowLimitMs))
      << "the map window's skin shows on " << SkinShownShare(map()) << " of its surface";
  // The page (its map, controls and credits) rather than an empty or black pane.
  ASSERT_TRUE(map().GetBrowserPane());
  const wxRect page = map().GetBrowserPane()->GetScreenRect();
  EXPECT_TRUE(PumpUntil([&] { return ColoursIn(page) >= 8; }, kPictureLimitMs))
      << "the map page shows " << ColoursIn(page) << " colours";
}

TEST_P(WindowScreenshot, TheSettingsWindowShowsAboveTheMainWindowWhollyOnTheScreen) {
  StartShown();
  ASSERT_TRUE(OpenWith(parts().btn_setting, settings())) << Describe(settings());
  EXPECT_TRUE(WhollyOnScreen(settings())) << Describe(settings());
  EXPECT_TRUE(PumpUntil([&] { return SkinShownShare(settings()) > 0.9; }, kWindowLimitMs))
      << "the settings window's skin shows on " << SkinShownShare(settings()) << " of its surface";
}

TEST_P(WindowScreenshot, TheInformationWindowShowsAboveTheMainWindowWhollyOnTheScreen) {
  StartShown();
  wxCaptureFrame& info = *parts().info;
  ASSERT_TRUE(OpenWith(parts().btn_info, info)) << Describe(info);
  EXPECT_TRUE(WhollyOnScreen(info)) << Describe(info);
  EXPECT_TRUE(PumpUntil([&] { return SkinShownShare(info) > 0.9; }, kWindowLimitMs))
      << "the information window's skin shows on " << SkinShownShare(info) << " of its surface";
}

INSTANTIATE_TEST_SUITE_P(Desks, WindowScreenshot, kBothDesks, DeskName);

}  // namespace
}  // namespace tarvix::test
