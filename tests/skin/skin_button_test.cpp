// Skinned buttons and the common control base: state looks on screen, shape, label, best size, clicks.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "control_host.h"
#include "skin/skin_button.h"

namespace tarvix::test {
namespace {

// The tests recognise a look by a single pixel, so these colours must stay different from each
// other and from kHostColour, which shows where a button draws nothing.
const wxColour kNormal(255, 0, 0);
const wxColour kPressed(0, 255, 0);
const wxColour kOver(255, 255, 0);
const wxColour kDisabled(64, 64, 64);

// Hands the event to the window without moving the real pointer. The point (2, 2) lies inside
// every button made here.
void Send(wxWindow& window, wxEventType type) { SendMouse(&window, type, 2, 2); }

class SkinButtonTest : public ControlHostTest {
 protected:
  // A 40 by 30 button at (20, 20) whose images are the given colours; an invalid colour leaves that slot empty.
  wxSkinButton* MakeButton(const wxColour& pressed, const wxColour& over, const wxColour& disabled,
                           const wxString& label = wxEmptyString) {
    // The panel owns the button. The id 7 is what the click handler below filters on.
    auto* button = new wxSkinButton(panel_, 7, label, wxPoint(20, 20), wxSize(40, 30));
    const auto image = [](const wxColour& colour) { return colour.IsOk() ? SolidImage(40, 30, colour) : wxImage(); };
    button->SetNormalImage(image(kNormal));
    button->SetPressedImage(image(pressed));
    button->SetOverImage(image(over));
    button->SetDisabledImage(image(disabled));
    button->Refresh();
    // Each call binds one more handler to the shared panel. The newest one runs first and does not
    // skip the event, so a click is still counted once in a test that makes several buttons.
    panel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      if (event.GetId() == 7) ++clicks_;
    });
    return button;
  }

  int clicks_ = 0;
};

// The first four steps are sent as mouse events; Disable calls the method on the button.
enum class Step { Enter, Leave, Press, Release, Disable };

// The three flags say which optional pictures the button gets. The normal picture is always set.
struct LookCase {
  const char* name;
  bool pressed_image;
  bool over_image;
  bool disabled_image;
  std::vector<Step> steps;
  wxColour expected;
};

// The table fixes how a look falls back. A pressed button without a pressed picture shows the over
// picture, and a pointer over a button without an over picture shows the normal one. A disabled
// button without a disabled picture does not fall back at all: the host's colour shows through.
// Leaving while pressed ends the pressed look.
TEST_F(SkinButtonTest, ShowsTheLookOfItsStateOnScreen) {
  const LookCase cases[] = {
      {"untouched", true, true, true, {}, kNormal},
      {"pointer over", true, true, true, {Step::Enter}, kOver},
      {"pointer over, no over image", true, false, true, {Step::Enter}, kNormal},
      {"pointer gone again", true, true, true, {Step::Enter, Step::Leave}, kNormal},
      {"pressed", true, true, true, {Step::Enter, Step::Press}, kPressed},
      {"pressed, no pressed image", false, true, true, {Step::Enter, Step::Press}, kOver},
      {"released", true, true, true, {Step::Enter, Step::Press, Step::Release}, kOver},
      {"pressed, then the pointer left", true, true, true, {Step::Press, Step::Leave}, kNormal},
      {"disabled", true, true, true, {Step::Disable}, kDisabled},
      {"disabled while over", true, true, true, {Step::Enter, Step::Disable}, kDisabled},
      {"disabled, no disabled image", true, true, false, {Step::Disable}, kHostColour},
      {"disabled, pressed", true, true, true, {Step::Disable, Step::Press}, kDisabled},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    wxSkinButton* button = MakeButton(c.pressed_image ? kPressed : wxColour(), c.over_image ? kOver : wxColour(),
                                      c.disabled_image ? kDisabled : wxColour());
    // Waiting for the normal look first makes sure that the button is on screen, so a later colour
    // is the result of the steps. (20, 15) is the middle of the 40 by 30 button.
    ASSERT_TRUE(WaitForWindowPixel(*button, wxPoint(20, 15), kNormal));
    for (Step step : c.steps) {
      switch (step) {
        case Step::Enter: Send(*button, wxEVT_ENTER_WINDOW); break;
        case Step::Leave: Send(*button, wxEVT_LEAVE_WINDOW); break;
        case Step::Press: Send(*button, wxEVT_LEFT_DOWN); break;
        case Step::Release: Send(*button, wxEVT_LEFT_UP); break;
        case Step::Disable: button->Disable(); break;
      }
    }
    EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(20, 15), c.expected))
        << "screen shows " << ColourText(WindowPixel(*button, wxPoint(20, 15)));
    // Every case puts its button at the same place, so the old one has to go before the next is
    // made.
    button->Destroy();
  }
}

struct ClickCase {
  const char* name;
  bool pressed_image;
  bool enabled;
  std::vector<Step> steps;
  int clicks;
  bool pressed_look;  // shown at some point
};

// The release makes the click, and it needs no press before it: Enter followed by Release counts
// as one. Press followed by Leave counts as none. A missing pressed picture changes the look but
// not the click.
TEST_F(SkinButtonTest, ClicksOnReleaseWhileEnabled) {
  const ClickCase cases[] = {
      {"press and release", true, true, {Step::Press, Step::Release}, 1, true},
      {"no pressed image", false, true, {Step::Press, Step::Release}, 1, false},
      {"release after a press elsewhere", true, true, {Step::Enter, Step::Release}, 1, false},
      {"press, then leave without release", true, true, {Step::Press, Step::Leave}, 0, true},
      {"disabled", true, false, {Step::Press, Step::Release}, 0, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_ = 0;
    wxSkinButton* button = MakeButton(c.pressed_image ? kPressed : wxColour(), kOver, kDisabled);
    button->Enable(c.enabled);
    bool pressed_look_seen = false;
    for (Step step : c.steps) {
      // Whatever is not Press, Release or Enter is sent as Leave, so this table must not use
      // Step::Disable. The disabled case goes through the enabled flag instead.
      Send(*button, step == Step::Press     ? wxEVT_LEFT_DOWN
                    : step == Step::Release ? wxEVT_LEFT_UP
                    : step == Step::Enter   ? wxEVT_ENTER_WINDOW
                                            : wxEVT_LEAVE_WINDOW);
      // The result is collected after every step because Release and Leave take the pressed look
      // away again before the loop ends.
      pressed_look_seen = pressed_look_seen || button->IsPressedLookShown();
    }
    EXPECT_EQ(c.clicks, clicks_);
    EXPECT_EQ(c.pressed_look, pressed_look_seen);
    EXPECT_FALSE(button->IsPressedLookShown());
    button->Destroy();
  }
}

TEST_F(SkinButtonTest, ARealClickThroughTheXServerReachesTheParent) {
  wxSkinButton* button = MakeButton(kPressed, kOver, kDisabled);
  ASSERT_TRUE(WaitForWindowPixel(*button, wxPoint(20, 15), kNormal));
  MovePointerTo(*button, wxPoint(20, 15));
  EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(20, 15), kOver));
  // Checked only after the over look is on screen, which proves that the enter event has been
  // handled.
  EXPECT_FALSE(IsCursorFeedbackEnabled());
  PressLeft();
  EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(20, 15), kPressed));
  ReleaseLeft();
  // Input from the X server arrives through the event loop, so the click is waited for and not
  // read at once.
  EXPECT_TRUE(PumpUntil([&] { return clicks_ == 1; }));
  // Moves the pointer well away from the button, so that a real leave event restores the normal
  // look and the cursor feedback.
  MovePointer(1270, 1010);
  EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(20, 15), kNormal));
  EXPECT_TRUE(IsCursorFeedbackEnabled());
}

TEST_F(SkinButtonTest, TheShapeOfTheNormalImageClipsEveryLook) {
  // Normal image: transparent (masked magenta) left half; the over look is opaque everywhere.
  wxSkinButton* button = MakeButton(kPressed, kOver, kDisabled);
  wxImage normal = SolidImage(40, 30, kNormal);
  // Paints the left 20 of 40 columns in the mask colour. The shape is taken from this mask, so the
  // mask colour must be set before the image is handed to the button.
  normal.SetRGB(wxRect(0, 0, 20, 30), 255, 0, 255);
  normal.SetMaskColour(255, 0, 255);
  button->SetNormalImage(normal);
  button->SetSize(60, 45);  // the shape follows the size: the left 30 pixels are cut away
  ASSERT_TRUE(PumpUntil([&] { return button->GetSize() == wxSize(60, 45); }));
  // The width grows from 40 to 60, a factor of 1.5, which moves the edge of the shape from 20 to
  // 30. The points at 28 and 32 sit two pixels to either side of it, and (59, 44) is the last
  // pixel of the button.
  EXPECT_FALSE(button->GetShape().Contains(wxPoint(28, 10)));
  EXPECT_TRUE(button->GetShape().Contains(wxPoint(32, 10)));
  EXPECT_TRUE(button->GetShape().Contains(wxPoint(59, 44)));
  EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(45, 20), kNormal));
  EXPECT_EQ(kHostColour, WindowPixel(*button, wxPoint(10, 20)));
  Send(*button, wxEVT_ENTER_WINDOW);
  EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(45, 20), kOver));
  // The over picture has no transparent part of its own, so the host's colour at this point shows
  // that the clipping comes from the normal picture.
  EXPECT_EQ(kHostColour, WindowPixel(*button, wxPoint(10, 20)));

  button->SetShape(wxRegion());  // no shape: the over look shows whole
  EXPECT_TRUE(WaitForWindowPixel(*button, wxPoint(10, 20), kOver));
}

TEST_F(SkinButtonTest, BestSizeComesFromTheLabelElseTheNormalImage) {
  wxMemoryDC fresh;
  // A fresh memory DC may have no valid font on some platforms, and text cannot be measured
  // without one.
  if (!fresh.GetFont().IsOk()) fresh.SetFont(*wxNORMAL_FONT);
  const wxSize text = fresh.GetTextExtent("Play it");

  // The ampersand marks a mnemonic. It is dropped from the label and must not add to the measured
  // width.
  wxSkinButton labelled(panel_, wxID_ANY, "&Play it");
  EXPECT_EQ("Play it", labelled.GetLabel());
  labelled.SetFont(wxFont(wxFontInfo(40)));  // the button's own font does not count
  // The text extent grows by 6 in each direction. A 40 point font would give a much larger size if
  // it were used.
  EXPECT_EQ(wxSize(text.x + 6, text.y + 6), labelled.GetBestSize());

  wxSkinButton pictured(panel_, wxID_ANY);
  pictured.SetNormalImage(SolidImage(33, 21, kNormal));
  // wxWidgets caches the best size of a window, so the cache is dropped to have the new picture
  // measured.
  pictured.InvalidateBestSize();
  EXPECT_EQ(wxSize(33, 21), pictured.GetBestSize());

  wxSkinButton bare(panel_, wxID_ANY);
  // A new control can receive a default picture during construction, so the slot is emptied
  // explicitly. With neither label nor picture the best size is 10 by 10.
  bare.SetNormalImage(wxImage());
  bare.InvalidateBestSize();
  EXPECT_EQ(wxSize(10, 10), bare.GetBestSize());
}

// Pixels of a label drawn on white: how many are exactly the colour, and the middle of the inked box.
struct Ink {
  int exact = 0;
  int black = 0;
  wxRect box;
};

// White counts as background. Blended edge pixels widen the box but match no exact colour. When
// black is the colour asked for, a black pixel adds to both counters; an image without ink gives
// zeros and an empty box.
Ink InkOf(const wxImage& image, const wxColour& colour) {
  Ink ink;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
      if (pixel == *wxWHITE) continue;
      ink.box = ink.box.IsEmpty() ? wxRect(x, y, 1, 1) : ink.box.Union(wxRect(x, y, 1, 1));
      if (pixel == colour) ++ink.exact;
      if (pixel == *wxBLACK) ++ink.black;
    }
  }
  return ink;
}

TEST_F(SkinButtonTest, DrawsItsLabelCentredInItsColourOrGreyWhenDisabled) {
  wxSkinButton* button = MakeButton(kPressed, kOver, kDisabled, "HIH");
  // The pictures are removed so that nothing but the label can leave ink on the white bitmap.
  button->SetNormalImage(wxImage());
  button->SetDisabledImage(wxImage());
  button->SetSize(120, 60);
  button->SetForegroundColour(*wxBLACK);
  button->SetFont(wxFont(wxFontInfo(20).Bold()));

  const auto render = [&] {
    return DrawIntoBitmap(wxSize(120, 60), *wxWHITE, [&](wxDC& dc) { button->Render(dc); });
  };
  const Ink enabled = InkOf(render(), *wxBLACK);
  // Smoothing blends many glyph pixels with the background, so a modest lower bound on exact
  // matches is used in place of a full count.
  EXPECT_GT(enabled.exact, 20);
  const wxPoint middle(enabled.box.x + enabled.box.width / 2, enabled.box.y + enabled.box.height / 2);
  EXPECT_NEAR(60, middle.x, 3);
  EXPECT_NEAR(30, middle.y, 6);  // the inked box sits a little off the text box's centre (descent)

  button->Disable();
  const Ink disabled = InkOf(render(), wxColour(128, 128, 128));
  EXPECT_GT(disabled.exact, 20);
  // No black pixel may remain, which shows that the grey replaces the foreground colour and is not
  // drawn over it.
  EXPECT_EQ(0, disabled.black);
}

TEST_F(SkinButtonTest, PointerOverAControlSwitchesTheFramesCursorFeedbackOff) {
  wxSkinButton* button = MakeButton(kPressed, kOver, kDisabled);
  // Cursor feedback is one setting shared beyond this button: entering switches it off and leaving
  // switches it on again, so the two events have to come in pairs.
  Send(*button, wxEVT_ENTER_WINDOW);
  EXPECT_FALSE(IsCursorFeedbackEnabled());
  EXPECT_TRUE(button->IsOver());
  Send(*button, wxEVT_LEAVE_WINDOW);
  EXPECT_TRUE(IsCursorFeedbackEnabled());
  EXPECT_FALSE(button->IsOver());
}

}  // namespace
}  // namespace tarvix::test
