// Skinned frames: nine-slice composition at every size, shape, title placement, boxes and their anchors, the
// client sizer and layout files.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "skin/skin_button.h"
#include "skin_frame_fixture.h"

namespace tarvix::test {
namespace {

wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

struct ComposeCase {
  int width;
  int height;
  std::vector<std::pair<wxPoint, wxColour>> pixels;
};

// One frame goes through all the cases, so each background has to replace the one before. Corners
// stay 10 by 10 and the middles take the rest: at 90x50 the body covers x 10 to 79 and y 10 to 39.
TEST_F(SkinFrameTest, ComposesTheNineSlicesAtEverySize) {
  LoadFrameSkin(SmallSlices());
  ProbeFrame* frame = MakeSkinnedFrame();
  // These must equal the colours SmallSlices gives its slices, since a pixel's colour is all that
  // tells which slice was drawn there.
  const wxColour tl(255, 0, 0), top(0, 255, 0), tr(0, 0, 255), left(255, 255, 0), right(0, 255, 255),
      bl(128, 0, 0), bottom(0, 128, 0), br(0, 0, 128), body(255, 255, 255);
  // At 15x15 the right corners start at x 5 and the bottom ones at y 5. The point 10,0 still shows
  // the top slice, so edges are drawn after corners; 5,10 shows the right slice over the left one,
  // so right comes after left.
  const ComposeCase cases[] = {
      // The natural size, from the slices.
      {40, 40, {{{0, 0}, tl}, {{10, 0}, top}, {{29, 9}, top}, {{30, 0}, tr}, {{0, 10}, left}, {{30, 29}, right},
                {{10, 10}, body}, {{29, 29}, body}, {{0, 30}, bl}, {{10, 39}, bottom}, {{30, 30}, br}}},
      // Top-left and top-right 10 wide at width 35: the top middle is 15.
      {35, 35, {{{10, 0}, top}, {{24, 0}, top}, {{25, 0}, tr}, {{34, 9}, tr}, {{0, 24}, left}, {{0, 25}, bl},
                {{25, 10}, right}, {{24, 24}, body}, {{24, 25}, bottom}}},
      // Wider than tall: the middles stretch independently.
      {90, 50, {{{79, 0}, top}, {{80, 0}, tr}, {{79, 30}, body}, {{80, 30}, right}, {{0, 39}, left},
                {{0, 40}, bl}, {{79, 49}, bottom}, {{89, 49}, br}}},
      // Narrower than the corners: the middles are clamped to 1 pixel; later slices cover earlier ones.
      {15, 15, {{{10, 0}, top}, {{11, 0}, tr}, {{0, 4}, tl}, {{0, 5}, bl}, {{0, 10}, left}, {{5, 10}, right},
                {{10, 14}, bottom}, {{11, 14}, br}}},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    frame->SetSize(c.width, c.height);
    // The background need not be ready when SetSize returns. ASSERT ends the test here because the
    // points below could lie outside an image of the old size.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetBackground().GetSize() == wxSize(c.width, c.height); }));
    const wxImage background = frame->GetBackground();
    for (const auto& [point, colour] : c.pixels)
      EXPECT_EQ(colour, PixelOf(background, point.x, point.y)) << "at " << point.x << "," << point.y;
    // The title bar is the top slice's area with the same clamp: 70 wide at width 90, but 1 at
    // width 15, where 15 - 20 is negative.
    EXPECT_EQ(wxRect(10, 0, std::max(1, c.width - 20), 10), frame->GetTitleBar());
  }
}

TEST_F(SkinFrameTest, GetsTheNaturalSizeOfItsSlicesWhenTheSkinIsApplied) {
  LoadFrameSkin(SmallSlices());
  ProbeFrame* frame = MakeSkinnedFrame();
  EXPECT_EQ(wxSize(40, 40), frame->GetSize());
  EXPECT_EQ(wxSize(40, 40), frame->GetBackground().GetSize());
}

// One missing border slice is enough to prevent composing. This frame has never had a composed
// background, so what it keeps is the 1x1 image it starts with.
TEST_F(SkinFrameTest, WithoutAllBorderSlicesKeepsItsLastBackground) {
  std::vector<SliceSpec> slices = SmallSlices();
  slices.erase(slices.begin() + 4);  // no right slice
  LoadFrameSkin(slices);
  ProbeFrame* frame = MakeSkinnedFrame();
  EXPECT_EQ(wxSize(1, 1), frame->GetBackground().GetSize());
}

TEST_F(SkinFrameTest, IsShapedByTheTransparencyColourOnScreen) {
  // No body, and a top-left slice whose top-left quarter has the skin's transparency colour (here green).
  std::vector<SliceSpec> slices = LargeSlices();
  slices.pop_back();
  LoadFrameSkin(slices, "", "", R"(<Transparency red="0" green="255" blue="0"/>)");
  wxImage corner = SolidImage(20, 20, wxColour(90, 90, 90));
  corner.SetRGB(wxRect(0, 0, 10, 10), 0, 255, 0);
  // This replaces a file of the skin, so it has to come before MakeSkinnedFrame, where the frame
  // takes its corner from that file.
  ASSERT_TRUE(corner.SaveFile(PathOf("top_left.png"), wxBITMAP_TYPE_PNG));

  // A plain window of another colour behind it shows through the cut-out parts.
  auto* behind = new wxFrame(nullptr, wxID_ANY, "behind", wxPoint(80, 80), wxSize(200, 200), wxNO_BORDER);
  frames_.push_back(behind);
  behind->SetBackgroundColour(wxColour(0, 0, 255));
  behind->Show();
  ProbeFrame* frame = MakeSkinnedFrame();
  ShowAt(*frame, wxPoint(100, 100));
  const std::pair<wxPoint, wxColour> expected[] = {
      {{70, 70}, wxColour(0, 0, 255)},  // no body: the middle is cut away
      {{5, 5}, wxColour(0, 0, 255)},    // the corner's transparent quarter
      {{15, 5}, wxColour(90, 90, 90)},  // the rest of the corner
      {{70, 10}, wxColour(255, 255, 255)},
      {{130, 130}, wxColour(90, 90, 90)},
  };
  for (const auto& [point, colour] : expected)
    EXPECT_TRUE(WaitForWindowPixel(*frame, point, colour))
        << "at " << point.x << "," << point.y << " the screen shows " << ColourText(WindowPixel(*frame, point));
}

// Where the title's dark ink lies in the white title bar (the corners beside it are grey).
wxRect TitleInk(wxSkinFrame& frame) {
  const wxImage drawn = DrawIntoBitmap(frame.GetSize(), *wxWHITE, [&](wxDC& dc) { frame.DrawFrame(dc); });
  const wxRect bar = frame.GetTitleBar();
  wxRect ink;
  // Grows a bounding box around pixels whose red is below 60, so faint smoothed glyph edges do not
  // count. Without such a pixel the result stays empty, which the test reads as no title drawn.
  for (int y = bar.y; y <= bar.GetBottom(); ++y)
    for (int x = bar.x; x <= bar.GetRight(); ++x)
      if (drawn.GetRed(x, y) < 60) ink = ink.IsEmpty() ? wxRect(x, y, 1, 1) : ink.Union(wxRect(x, y, 1, 1));
  return ink;
}

TEST_F(SkinFrameTest, DrawsTheTitleWhereItsPlacementPutsIt) {
  LoadFrameSkin(LargeSlices(), "", R"(<titlebar height="20"/><titlefont name="DejaVu Sans" size="9"/>)");
  ProbeFrame* frame = MakeSkinnedFrame("Title Text");
  frame->SetForegroundColour(*wxBLACK);
  wxMemoryDC measure;
  // Measured with the font the skin gave the frame, so the expected positions follow the real
  // metrics. For a text 60 wide they are 21, 40 and 59, with 1 pixel kept free at either end of
  // the bar.
  measure.SetFont(frame->GetFont());
  const wxSize text = measure.GetTextExtent("Title Text");
  ASSERT_EQ(wxRect(20, 0, 100, 20), frame->GetTitleBar());

  struct Case {
    SkinTitlePlacement placement;
    int x;
  };
  const Case cases[] = {
      {SkinTitlePlacement::Left, 21},
      {SkinTitlePlacement::Middle, 20 + 50 - text.x / 2},
      {SkinTitlePlacement::Right, 20 + 100 - text.x - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.placement));
    frame->SetTitlePlacement(c.placement);
    const wxRect ink = TitleInk(*frame);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.x, c.x);
    EXPECT_LE(ink.x, c.x + 2);  // glyphs start a pixel or two into their box
    EXPECT_LE(ink.GetRight(), c.x + text.x);
    // The text box is centred vertically and ink cannot start above it: a text 14 high begins at
    // (20 - 14) / 2 = 3.
    EXPECT_GE(ink.y, (20 - text.y) / 2);
  }
  frame->ShowTitle(false);
  EXPECT_TRUE(TitleInk(*frame).IsEmpty());
  // Shown again first, so that the next empty result comes from the empty title and not from the
  // hidden state.
  frame->ShowTitle(true);
  frame->SetTitle(wxEmptyString);
  EXPECT_TRUE(TitleInk(*frame).IsEmpty());
}

// Boxes on a frame whose top-left and top-right slices are 100 wide and whose top slice is 200 wide.
class SkinFrameBoxTest : public SkinFrameTest {
 protected:
  // The three normal images differ in size and only the close box has over and pressed images, so
  // a mix-up between boxes shows. The anchor is pasted into an XML attribute unescaped and must be
  // plain text.
  void LoadBoxSkin(const std::string& minimize_anchor) {
    WritePng("close.png", 16, 14, wxColour(200, 0, 0));
    WritePng("close_over.png", 16, 14, wxColour(255, 0, 0));
    WritePng("close_pressed.png", 16, 14, wxColour(100, 0, 0));
    WritePng("max.png", 12, 12, wxColour(0, 200, 0));
    WritePng("min.png", 12, 10, wxColour(0, 0, 200));
    const wxColour grey(90, 90, 90);
    // The natural size is 100 + 200 + 100 = 400 by 20 + 50 + 10 = 80. The measures of the boxes
    // hold at that width, so changing a slice here changes the positions the tests expect.
    LoadFrameSkin({{"top_left", 100, 20, grey}, {"top", 200, 20, grey}, {"top_right", 100, 20, grey},
                   {"left", 10, 50, grey}, {"right", 10, 50, grey}, {"bottom_left", 10, 10, grey},
                   {"bottom", 380, 10, grey}, {"bottom_right", 10, 10, grey}},
                  "",
                  R"(<closebox measure="300,3" normal="close.png" over="close_over.png" pressed="close_pressed.png"
                               relate_to="top"/>
                     <maximizebox measure="50,4" normal="max.png" relate_to="top"/>
                     <minimizebox measure="120,5,99,99" normal="min.png" relate_to=")" +
                      minimize_anchor + R"("/>)");
  }
};

TEST_F(SkinFrameBoxTest, BoxesAreSkinnedButtonsOfTheFramesCommandIds) {
  LoadBoxSkin("absolute");
  ProbeFrame* frame = MakeSkinnedFrame();
  struct Case {
    wxSkinFrameBase::Box box;
    int id;
    wxRect rect;
    bool over;
    bool pressed;
  };
  const Case cases[] = {
      {wxSkinFrameBase::kCloseBox, 5201, wxRect(300, 3, 16, 14), true, true},
      {wxSkinFrameBase::kMaximizeBox, 5204, wxRect(50, 4, 12, 12), false, false},
      {wxSkinFrameBase::kIconizeBox, 5205, wxRect(120, 5, 12, 10), false, false},  // the image's size counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wxSkinButton* box = frame->GetBox(c.box);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(c.id, box->GetId());
    EXPECT_EQ(frame, box->GetParent());
    EXPECT_EQ(c.rect, box->GetRect());
    EXPECT_EQ(c.over, box->GetOverImage().IsOk());
    EXPECT_EQ(c.pressed, box->GetPressedImage().IsOk());
    EXPECT_EQ(wxSize(c.rect.width, c.rect.height), box->GetNormalImage().GetSize());
  }

  // An invalid normal image removes a box; its over and pressed setters then do nothing.
  frame->SetMaximizeBox(wxPoint(0, 0), wxImage());
  EXPECT_EQ(nullptr, frame->GetBox(wxSkinFrameBase::kMaximizeBox));
  frame->SetMaximizeBoxOver(SolidImage(4, 4, *wxRED));
  frame->SetMaximizeBoxPressed(SolidImage(4, 4, *wxRED));
  EXPECT_EQ(nullptr, frame->GetBox(wxSkinFrameBase::kMaximizeBox));
  // A second valid image moves the existing box and gives it the new size.
  wxSkinButton* close = frame->GetBox(wxSkinFrameBase::kCloseBox);
  frame->SetCloseBox(wxPoint(7, 8), SolidImage(9, 6, *wxRED));
  // The same pointer means the button was changed in place and not made anew, so a pointer to a
  // box survives a change of its image.
  EXPECT_EQ(close, frame->GetBox(wxSkinFrameBase::kCloseBox));
  EXPECT_EQ(wxRect(7, 8, 9, 6), close->GetRect());
}

// A box anchored to "top" moves by the top slice's change from 200 pixels: at width 450 the slice
// is 250, so 300 becomes 350. At width 300 the close box goes to 300 - 100 = 200, while the
// maximize box would land at -50 and is put at 100, where the slice begins. At width 400 its 50
// stands, though left of the slice.
TEST_F(SkinFrameBoxTest, BoxesAnchoredToTheTopFollowItsRightEnd) {
  struct Case {
    const char* minimize_anchor;
    int width;
    int close_x;     // "top" at 300
    int maximize_x;  // "top" at 50
    int minimize_x;  // 120, anchored as given
  };
  const Case cases[] = {
      {"absolute", 400, 300, 50, 120},
      {"absolute", 450, 350, 100, 120},  // top middle 250: 50 further right
      {"top_left", 300, 200, 100, 120},  // top middle 100: the maximize box would be at -50
      {"top_right", 450, 350, 100, 120},
      {"top", 450, 350, 100, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimize_anchor) + " at width " + std::to_string(c.width));
    Engine().Clear();
    LoadBoxSkin(c.minimize_anchor);
    ProbeFrame* frame = MakeSkinnedFrame();
    frame->SetSize(c.width, 80);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetBackground().GetWidth() == c.width; }));
    EXPECT_EQ(c.close_x, frame->GetBox(wxSkinFrameBase::kCloseBox)->GetPosition().x);
    EXPECT_EQ(c.maximize_x, frame->GetBox(wxSkinFrameBase::kMaximizeBox)->GetPosition().x);
    EXPECT_EQ(c.minimize_x, frame->GetBox(wxSkinFrameBase::kIconizeBox)->GetPosition().x);
    EXPECT_EQ(3, frame->GetBox(wxSkinFrameBase::kCloseBox)->GetPosition().y);
    // wxWidgets deletes a top-level window later, from the event loop, so Pump lets that happen
    // before the next case makes its frame.
    frame->Destroy();
    Pump();
  }
}

TEST_F(SkinFrameTest, TheClientSizerSitsInsideTheBorderSlices) {
  auto* frame = new ProbeFrame;
  frames_.push_back(frame);
  auto* panel = new wxPanel(frame, wxID_ANY);
  auto* client = new wxBoxSizer(wxVERTICAL);
  client->Add(panel, 1, wxEXPAND);
  // A refused sizer stays with the caller, which is why the same one can be passed again below.
  EXPECT_FALSE(frame->SetClientSizer(client));  // no slices yet
  const auto slice = [](int w, int h) { return SolidImage(w, h, *wxRED); };
  frame->SetTopLeft(slice(15, 20));
  frame->SetTop(slice(10, 20));
  frame->SetTopRight(slice(25, 20));
  frame->SetLeft(slice(15, 10));
  frame->SetRight(slice(25, 10));
  frame->SetBottomLeft(slice(15, 10));
  frame->SetBottom(slice(10, 10));
  frame->SetBottomRight(slice(25, 10));
  ASSERT_TRUE(frame->SetClientSizer(client));
  frame->SetSize(200, 150);
  // Between the slices remain 200 - 15 - 25 = 160 pixels across and 150 - 20 - 10 = 120 down.
  ASSERT_TRUE(PumpUntil([&] { return panel->GetRect() == wxRect(15, 20, 160, 120); }))
      << panel->GetRect().x << "," << panel->GetRect().y << " " << panel->GetSize().x << "x" << panel->GetSize().y;

  // Only edge slices change while the corners keep their size, so the insets must follow the
  // edges: 200 - 30 - 25 = 145 and 150 - 5 - 10 = 135. Nothing is pumped before the check, so
  // UpdateClientSizer has to lay out the panel before it returns.
  frame->SetLeft(slice(30, 10));
  frame->SetTop(slice(10, 5));
  frame->UpdateClientSizer();
  EXPECT_EQ(wxRect(30, 5, 145, 135), panel->GetRect());

  // In wxWidgets, replacing a window's sizer deletes the old one with the sizers nested in it, so
  // the client sizer has to be detached before that.
  ASSERT_TRUE(frame->SetClientSizer(client));  // the same sizer again survives the old frame sizer
  EXPECT_EQ(wxRect(30, 5, 145, 135), panel->GetRect());
}

TEST_F(SkinFrameTest, ALayoutFileArrangesTheRegisteredWindows) {
  dir_.Write("layout.txt",
             "vertical\n"
             "  window txt_top border=5\n"
             "  window img_main proportion=1 expand\n"
             "  window elsewhere\n"
             "  window unknown\n"
             "end\n");
  LoadFrameSkin(LargeSlices(), R"(guibuilder="layout.txt")");
  auto* frame = new ProbeFrame;
  frames_.push_back(frame);
  // With a border of 5 above and below, its 10 pixels take 20 of the 100 in the client area, so
  // the main window starts at y 40 and gets 80.
  auto* top = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(30, 10));
  auto* main = new wxPanel(frame, wxID_ANY);
  auto* other_frame = new wxFrame(nullptr, wxID_ANY, "other");
  frames_.push_back(other_frame);
  // The engine knows this window, but it is a child of another frame. The layout reports it and
  // still arranges the rest.
  auto* elsewhere = new wxPanel(other_frame, wxID_ANY);
  Engine().RegisterWindow("txt_top", top);
  Engine().RegisterWindow("img_main", main);
  Engine().RegisterWindow("elsewhere", elsewhere);
  // Windows are found by name, so the frame and its panels must be registered before ApplySkin
  // runs.
  Engine().RegisterWindow("TestFrame", frame);
  Engine().ApplySkin();

  EXPECT_EQ(wxPoint(25, 25), top->GetPosition());       // inside the 20 pixel border, 5 pixels apart
  EXPECT_EQ(wxRect(20, 40, 100, 80), main->GetRect());  // the rest of the client area
  EXPECT_EQ((Messages{"Layout: window \"elsewhere\" is not inside this frame",
                      "Layout: no window named \"unknown\""}),
            log_.messages);

  // Applying the skin again builds the layout afresh around the same windows.
  frame->SetSize(200, 200);
  // The skin takes the frame back from 200 to its natural 140 pixels, so the main window gets the
  // same rectangle as before.
  Engine().ApplySkin();
  EXPECT_EQ(wxRect(20, 40, 100, 80), main->GetRect());
}

// One bad line drops the whole layout but not the skin: the frame gets no sizer, yet still takes
// its natural 140x140. The reported line number counts within the layout file.
TEST_F(SkinFrameTest, AFaultyLayoutFileIsReportedAndLeavesTheFrameWithoutSizer) {
  dir_.Write("layout.txt", "vertical\n  grid\nend\n");
  LoadFrameSkin(LargeSlices(), R"(guibuilder="layout.txt")");
  ProbeFrame* frame = MakeSkinnedFrame();
  EXPECT_EQ(nullptr, frame->GetSizer());
  EXPECT_EQ((Messages{"Layout line 2: unknown item \"grid\""}), log_.messages);
  EXPECT_EQ(wxSize(140, 140), frame->GetSize());
}

}  // namespace
}  // namespace tarvix::test
