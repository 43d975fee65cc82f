// The skinned sliders and the image control: where thumbs and fills are drawn, and what real pointer clicks and
// drags do to their values, their mouse capture and the slider events their parent receives.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <vector>

#include "control_test_support.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_slider.h"
#include "skin/skin_vslider.h"
#include "support/gui_helpers.h"

namespace tarvix::test {
namespace {

const wxColour kTrack(90, 90, 90);
const wxColour kThumb(200, 30, 30);
const wxColour kThumbOver(30, 200, 30);

// Gives a slider a solid track of its size, a solid thumb and a differently coloured dragged thumb.
void Dress(wxSkinWindow* slider, const wxSize& thumb) {
  // The track is made from the client size, so the slider must have its final size before this is
  // called. In a slider the normal image is the track, the pressed image the thumb and the over
  // image the thumb while dragged.
  slider->SetNormalImage(SolidImage(slider->GetClientSize().x, slider->GetClientSize().y, kTrack));
  slider->SetPressedImage(SolidImage(thumb.x, thumb.y, kThumb));
  slider->SetOverImage(SolidImage(thumb.x, thumb.y, kThumbOver));
}

class SkinSliderTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Slider events are command events and travel up to the parent, so this one handler collects
    // the values of whichever slider a test makes.
    host_->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) { events_.push_back(event.GetInt()); });
  }
  wxSkinSlider* MakeSlider(int maximum, const wxSize& size = wxSize(200, 20)) {
    auto* slider = new wxSkinSlider(host_, 401, maximum, wxPoint(20, 20), size);
    Dress(slider, wxSize(20, size.y));
    return slider;
  }
  wxSkinVSlider* MakeVSlider(int maximum, const wxSize& size = wxSize(12, 100)) {
    auto* slider = new wxSkinVSlider(host_, 420, maximum, wxPoint(300, 20), size);
    Dress(slider, wxSize(size.x, 10));
    return slider;
  }

  // Moves the real pointer to a point of a window's client area and lets the toolkit deliver what follows.
  void MoveTo(wxWindow* window, int x, int y) {
    mouse_.MouseMove(window->ClientToScreen(wxPoint(x, y)));
    Settle();
  }
  // Pumps events for 150 ms without waiting for anything in particular. That lets a new window
  // appear and gives an unwanted extra event time to arrive before a test counts events.
  void Settle() {
    const wxLongLong end = wxGetLocalTimeMillis() + 150;
    PumpUntil([&] { return wxGetLocalTimeMillis() > end; });
  }

  wxUIActionSimulator mouse_;
  std::vector<int> events_;
};

TEST_F(SkinSliderTest, ThumbsSitWhereTheirValuesSay) {
  struct Case {
    bool vertical;
    int maximum;
    int value;
    int offset;  // x of the horizontal thumb, y of the vertical one
  };
  // Horizontal: 200 wide, thumb 20. Vertical: 100 high, thumb 10. The thumb stops at the far end; without a
  // maximum it stays at the start.
  const Case cases[] = {{false, 100, 50, 100}, {false, 100, 100, 180}, {false, 100, 95, 180}, {false, 100, 0, 0},
                        {false, 0, 30, 0},     {true, 50, 50, 90},     {true, 50, 25, 50},    {true, 50, 0, 0},
                        {true, 0, 7, 0}};
  // The thumb starts at size / maximum * value: 200 / 100 * 50 is 100, and 100 / 50 * 25 is 50.
  // Value 95 would give 190, but a thumb of 20 has to stop at 180; the vertical one stops at 100 -
  // 10 = 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical" : "horizontal") << " max " << c.maximum
                                      << " value " << c.value);
    wxSkinWindow* slider = nullptr;
    wxRect thumb;
    if (c.vertical) {
      auto* vertical = MakeVSlider(c.maximum);
      vertical->SetValue(c.value);
      slider = vertical;
    } else {
      auto* horizontal = MakeSlider(c.maximum);
      horizontal->SetValue(c.value);
      slider = horizontal;
    }
    const wxImage image = RenderControl(slider);
    thumb = c.vertical ? static_cast<wxSkinVSlider*>(slider)->GetThumbRect()
                       : static_cast<wxSkinSlider*>(slider)->GetThumbRect();
    const wxPoint at = c.vertical ? wxPoint(5, c.offset) : wxPoint(c.offset, 10);
    const wxPoint before = c.vertical ? wxPoint(5, c.offset - 1) : wxPoint(c.offset - 1, 10);
    const wxPoint after = c.vertical ? wxPoint(5, c.offset + 10) : wxPoint(c.offset + 20, 10);
    EXPECT_EQ(c.vertical ? thumb.y : thumb.x, c.offset);
    EXPECT_EQ(PixelText(image, at.x, at.y), ColourText(kThumb));
    if (c.offset > 0) {
      EXPECT_EQ(PixelText(image, before.x, before.y), ColourText(kTrack));
    }
    // At the far end this sample lies past the image, for example x 180 + 20 = 200 on a width of
    // 200, and there is no track left to look at.
    if (PixelText(image, after.x, after.y) != "outside") {
      EXPECT_EQ(PixelText(image, after.x, after.y), ColourText(kTrack));
    }
    slider->Destroy();
  }
}

TEST_F(SkinSliderTest, AClickOnTheTrackJumpsThereAndSendsOneEvent) {
  struct Case {
    bool vertical;
    wxPoint click;
    int value;
  };
  // 200 wide with maximum 100: x 50 is 25. 100 high with maximum 50: y 30 is 15.
  const Case cases[] = {{false, {50, 10}, 25}, {true, {6, 30}, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
    events_.clear();
    wxWindow* slider = c.vertical ? static_cast<wxWindow*>(MakeVSlider(50)) : MakeSlider(100);
    Settle();
    // The simulated click happens where the pointer is, so the pointer moves first. Both points
    // lie off the thumb, which covers 0 to 19 or 0 to 9 at value 0.
    MoveTo(slider, c.click.x, c.click.y);
    mouse_.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !events_.empty(); }));
    // Waiting on after the first event gives a second one the chance to show up.
    Settle();
    EXPECT_EQ(events_, std::vector<int>{c.value});
    const int value = c.vertical ? static_cast<wxSkinVSlider*>(slider)->GetValue()
                                 : static_cast<wxSkinSlider*>(slider)->GetValue();
    EXPECT_EQ(value, c.value);
    slider->Destroy();
    MoveTo(host_, 450, 350);
  }
}

TEST_F(SkinSliderTest, DraggingTheThumbFollowsThePointerAndItsReleaseDoesNotJump) {
  wxSkinSlider* slider = MakeSlider(100);
  Settle();
  // At value 0 the thumb covers x 0 to 19, so x 10 is on it. The capture comes from hovering,
  // before any button is down.
  MoveTo(slider, 10, 10);
  ASSERT_TRUE(slider->HasCapture()) << "the pointer over the thumb takes the mouse";
  mouse_.MouseDown();
  MoveTo(slider, 100, 10);
  MoveTo(slider, 150, 10);
  EXPECT_TRUE(slider->IsDragging());
  // 150 of 200 with maximum 100 is 75, which puts the thumb at x 150 to 169; the sample at x 155
  // lies on it.
  EXPECT_EQ(slider->GetValue(), 75);
  EXPECT_EQ(PixelText(RenderControl(slider), 155, 10), ColourText(kThumbOver)) << "the dragged look";
  const std::size_t while_dragging = events_.size();
  mouse_.MouseUp();
  Settle();
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(slider->HasCapture());
  EXPECT_EQ(events_.size(), while_dragging) << "the release sends nothing more";
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back(), 75);
  EXPECT_EQ(PixelText(RenderControl(slider), 155, 10), ColourText(kThumb));
}

TEST_F(SkinSliderTest, TheVerticalThumbCanBeDraggedAgainAfterARelease) {
  wxSkinVSlider* slider = MakeVSlider(50);
  Settle();
  for (const int target : {60, 80}) {
    SCOPED_TRACE(target);
    // The thumb is looked up anew in each round because the first drag leaves it at y 60; 5
    // further down is the middle of its 10 pixels.
    const int thumb_y = slider->GetThumbRect().y;
    MoveTo(slider, 6, thumb_y + 5);
    ASSERT_TRUE(slider->HasCapture());
    mouse_.MouseDown();
    MoveTo(slider, 6, target - 10);
    MoveTo(slider, 6, target);
    // Height 100 and maximum 50 make one step of the value 2 pixels, hence target / 2.
    EXPECT_EQ(slider->GetValue(), target / 2) << "moved while the button is held";
    mouse_.MouseUp();
    Settle();
    EXPECT_EQ(slider->GetValue(), target / 2);
    // Update carries out pending painting at once, before the next round asks for the thumb.
    slider->Update();
  }
}

TEST_F(SkinSliderTest, SetValueOnAVerticalSliderIsIgnoredWhileThePointerHoldsIt) {
  wxSkinVSlider* slider = MakeVSlider(50);
  slider->SetValue(10);
  Settle();
  MoveTo(slider, 6, slider->GetThumbRect().y + 5);
  ASSERT_TRUE(slider->HasCapture());
  // While the slider has the capture this call has no effect; a second one is needed after the
  // pointer has left and the capture is gone.
  slider->SetValue(40);
  EXPECT_EQ(slider->GetValue(), 10);
  MoveTo(host_, 450, 350);
  ASSERT_FALSE(slider->HasCapture());
  slider->SetValue(40);
  EXPECT_EQ(slider->GetValue(), 40);
  EXPECT_TRUE(events_.empty()) << "SetValue sends no event";
}

TEST_F(SkinSliderTest, AFilledSliderFillsUpToItsValueOnlyWithAColourWithoutZeros) {
  struct Case {
    const char* name;
    wxColour colour;
    int maximum;
    int value;
    int fill_width;  // 0: no fill
  };
  // 200 wide: the fill is 200 / maximum * value + 1 wide, from y 1, outlined in the context's pen.
  const Case cases[] = {
      {"half", wxColour(200, 10, 10), 100, 50, 101}, {"full", wxColour(200, 10, 10), 100, 100, 201},
      {"black", *wxBLACK, 100, 50, 0},                {"a zero component", wxColour(200, 0, 10), 100, 50, 0},
      {"value 0", wxColour(200, 10, 10), 100, 0, 0},  {"maximum 0", wxColour(200, 10, 10), 0, 50, 0},
  };
  // For value 50 the width is 2 * 50 + 1 = 101, columns 0 to 100; for value 100 it is 201, one
  // more than the slider has. Value 0 would give 1 but draws nothing, and a colour with a
  // component of 0, black included, counts as no fill.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* slider = new wxSkinFilledSlider(host_, 402, c.maximum, wxPoint(20, 20), wxSize(200, 20));
    slider->SetNormalImage(SolidImage(200, 20, kTrack));  // no thumb: the whole fill shows
    slider->SetFillColour(c.colour);
    slider->SetValue(c.value);
    const wxImage image = RenderControl(slider);
    EXPECT_EQ(PixelText(image, 2, 0), ColourText(kTrack)) << "the fill starts at y 1";
    if (c.fill_width == 0) {
      EXPECT_EQ(PixelText(image, 50, 10), ColourText(kTrack));
    } else {
      EXPECT_EQ(PixelText(image, 2, 10), ColourText(c.colour));
      // The samples stay 2 pixels inside the fill because its outline is drawn by the pen, not in
      // the fill colour. min keeps the full case inside the picture: 200 - 2 = 198.
      EXPECT_EQ(PixelText(image, std::min(c.fill_width, 200) - 2, 10), ColourText(c.colour));
      if (c.fill_width < 200) {
        EXPECT_EQ(PixelText(image, c.fill_width, 10), ColourText(kTrack));
      }
    }
    slider->Destroy();
  }
}

TEST_F(SkinSliderTest, AnImageControlAlwaysShowsItsPictureThroughItsMask) {
  // Sized after creation: a size given at creation would also be its minimum, and so its best size.
  auto* image = new wxSkinImage(host_, wxID_ANY, "&km/&h");
  image->SetSize(20, 20, 40, 20);
  EXPECT_EQ(image->GetLabel(), "km/h");
  // Left half transparent (the mask colour), right half red; stretched to twice its size.
  wxImage picture = SolidImage(20, 10, *wxRED);
  picture.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 255);
  picture.SetMaskColour(255, 0, 255);
  image->SetNormalImage(picture);
  // The best size is that of the picture itself, not the 40 by 20 to which the control was set.
  EXPECT_EQ(image->GetBestSize(), wxSize(20, 10));
  // No disabled picture is set, so the normal one has to show in both states. Drawn at twice its
  // size, x 30 comes from column 15 in the red half and x 5 from column 2 in the masked half; 39,
  // 19 is the last pixel, so the picture reaches the corner.
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    image->Enable(enabled);
    const wxImage drawn = RenderControl(image, *wxWHITE);
    EXPECT_EQ(PixelText(drawn, 30, 10), ColourText(*wxRED));
    EXPECT_EQ(PixelText(drawn, 39, 19), ColourText(*wxRED));
    EXPECT_EQ(PixelText(drawn, 5, 10), ColourText(*wxWHITE)) << "masked out";
  }
}

}  // namespace
}  // namespace tarvix::test
