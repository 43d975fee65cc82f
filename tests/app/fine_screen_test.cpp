// The main window on a screen of two device pixels to a pixel (this program runs with GDK_SCALE=2): the skin is
// drawn from its images rendered at twice the size, so the screen shows those pixels, not the 1x images doubled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/main_frame.h"
#include "app/tarvix_app.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

class StartedApp : public TarvixApp {};

// How far the screen's pixels of a rectangle lie from an image's: the mean difference of the channels.
double MeanDifference(const ScreenImage& screen, const wxImage& image) {
  if (!image.IsOk() || image.GetWidth() != screen.width || image.GetHeight() != screen.height) return 255;
  double sum = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const Rgb& shown = screen.pixels[y * screen.width + x];
      sum += std::abs(shown.red - image.GetRed(x, y)) + std::abs(shown.green - image.GetGreen(x, y)) +
             std::abs(shown.blue - image.GetBlue(x, y));
    }
  }
  return sum / (3.0 * screen.width * screen.height);
}

wxImage SkinImage(const char* folder, const char* name) {
  wxImage image(wxString::FromUTF8(BuildPath(folder).string() + "/" + name), wxBITMAP_TYPE_PNG);
  if (image.IsOk() && image.HasAlpha()) image.ClearAlpha();
  return image;
}

class FineScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LANG", "C", 1);
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    app_ = std::make_unique<StartedApp>();
    wxApp::SetInstance(toolkit_app);
    ASSERT_TRUE(app_->OnInit());
    // The screen is smaller than the window at two device pixels to a pixel: its top left corner is looked at.
    app_->main_window.frame->Move(0, 0);
    Pump();
  }
  void TearDown() override {
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    if (app_ && app_->main_window.frame) app_->main_window.frame->Destroy();
    Pump();
    wxSkinManager::Free();
    app_.reset();
    wxApp::SetInstance(toolkit_app);
  }
  // The screen's device pixels of a rectangle of the main window (in its own pixels), once the window is there.
  std::optional<ScreenImage> Shown(const wxRect& rect) {
    std::optional<ScreenImage> image;
    PumpUntil([&] {
      const std::optional<X11WindowInfo> window = ViewableWindow(X11WindowOfWidget(app_->main_window.frame->GetHandle()));
      if (!window) return false;
      image = CaptureScreen(window->x + rect.x * 2, window->y + rect.y * 2, rect.width * 2, rect.height * 2);
      return image.has_value();
    }, 20000);
    return image;
  }
  std::unique_ptr<StartedApp> app_;
};

TEST_F(FineScreen, ButtonsAndTheWindowAreDrawnFromTheSkinAtTwiceItsSize) {
  EXPECT_EQ(app_->main_window.frame->GetContentScaleFactor(), 2.0);
  EXPECT_EQ(wxSkinManager::Get()->GetFineScale(), 2);
  struct Part {
    const char* what;
    wxRect rect;          // in the window's pixels
    const char* image;    // the skin's picture of it
    wxRect in_image;      // the part of the picture (1x pixels)
  };
  const wxRect play = app_->main_window.btn_play->GetRect();
  const Part parts[] = {
      {"the play button", play, "main/btn_play.png", wxRect(0, 0, play.width, play.height)},
      // The title bar with the brand (its words beside it are drawn as text): the window's own background.
      {"the title bar", wxRect(12, 0, 128, 46), "frame/main_top.png", wxRect(0, 0, 128, 46)},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.what);
    const wxImage fine = SkinImage("skin@2x", part.image), coarse = SkinImage("skin", part.image);
    ASSERT_TRUE(fine.IsOk() && coarse.IsOk());
    const wxImage fine_part = fine.GetSubImage(wxRect(part.in_image.x * 2, part.in_image.y * 2,
                                                      part.in_image.width * 2, part.in_image.height * 2));
    const wxImage doubled = coarse.GetSubImage(part.in_image)
                                .Scale(part.in_image.width * 2, part.in_image.height * 2, wxIMAGE_QUALITY_NEAREST);
    // Wait for the paint: the screen shows the fine picture.
    double to_fine = 255, to_doubled = 255;
    PumpUntil([&] {
      const std::optional<ScreenImage> shown = Shown(part.rect);
      if (!shown) return false;
      to_fine = MeanDifference(*shown, fine_part);
      to_doubled = MeanDifference(*shown, doubled);
      return to_fine < 1.0;
    }, 20000);
    EXPECT_LT(to_fine, 1.0);
    // And the two pictures differ enough that this tells them apart.
    EXPECT_GT(to_doubled, 2 * to_fine + 1.0);
  }
}

}  // namespace
}  // namespace tarvix::test
