// Giving registered windows their skin: the registry, the order of the tables, default looks, frames, fixed pictures.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "skin/skin_format.h"
#include "skin/skin_frame.h"
#include "skin/skin_manager.h"
#include "skin/skin_tool.h"
#include "skin/skin_window.h"
#include "skin_test_support.h"
#include "support/gui_helpers.h"

namespace tarvix::test {
namespace {

using Messages = std::vector<std::string>;

// A skinned control whose best size is known, so that "take the best size" can be seen. Created with the default
// size like the program's controls (a size given at creation would also become its minimum size).
class ProbeControl : public wxSkinWindow {
 public:
  explicit ProbeControl(wxWindow* parent, wxSkinKind kind = wxSkinKind::Button)
      : wxSkinWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "probe", kind) {
    // This is the rectangle that PlainWindow() uses as well, so for both sorts of window (5, 6)
    // and 40 by 30 mean that the skin changed nothing.
    SetSize(5, 6, 40, 30);
  }
  void DrawCustom(wxDC&) override {}

 protected:
  // 33 by 22 differs from the starting 40 by 30 and from the picture sizes used below, so a width
  // of 33 after ApplySkin() can be traced to this method.
  wxSize DoGetBestSize() const override { return wxSize(33, 22); }
};

// The windows under test are children of host_, which owns them. The tests keep plain pointers and
// leave the deletion to TearDown(), apart from controls made on the stack and one window deleted
// on purpose.
class SkinApplyTest : public SkinEngineTest {
 protected:
  void SetUp() override {
    host_ = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(400, 300), wxNO_BORDER);
    host_->Show();
  }
  void TearDown() override {
    host_->Destroy();
    // Destroy() on a top-level window only queues the deletion. Pumping carries it out, children
    // included, before the base fixture takes its own state down.
    Pump();
    SkinEngineTest::TearDown();
  }
  wxWindow* PlainWindow() { return new wxWindow(host_, wxID_ANY, wxPoint(5, 6), wxSize(40, 30)); }
  void WritePng(const std::string& name, int width, int height) { dir_.Write(name, PngBytes(width, height, *wxRED)); }

  wxFrame* host_ = nullptr;
};

// Three names have entries in two tables each, and the later entry would leave a visible trace if
// it were reached: a slice for "both", (70, 70) for "frame_for_plain" and (60, 60) for
// "button_for_plain". The order seen here is SimpleFrame, Frame, widget group, Widgets. A match
// ends the search even when the window is of the wrong class for that entry.
TEST_F(SkinApplyTest, TheFirstTableThatHoldsTheNameDecidesAndWrongClassesAreLeftAlone) {
  WritePng("n.png", 4, 3);
  WritePng("slice.png", 10, 10);
  ASSERT_TRUE(LoadSkin("skin.xml", R"(<s>
    <SimpleFrame name="both"/>
    <Frame name="both"><top_left skin="slice.png"/></Frame>
    <Frame name="frame_for_plain"><top_left skin="slice.png"/></Frame>
    <Buttons>
      <control normal="n.png" pressed="n.png" pos="10" size="-1,25" shown="false"/>
      <button_for_plain normal="n.png" pos="50,50"/>
    </Buttons>
    <Widgets>
      <frame_for_plain pos="70,70"/>
      <button_for_plain pos="60,60"/>
      <placed pos="" size="50,60" shown="False"/>
      <placed_control pos="7,8"/>
    </Widgets>
  </s>)"));

  auto* both = new wxSkinFrame(host_, wxID_ANY, "both");
  wxWindow* frame_for_plain = PlainWindow();
  auto* control = new ProbeControl(host_);
  wxWindow* button_for_plain = PlainWindow();
  wxWindow* placed = PlainWindow();
  auto* placed_control = new ProbeControl(host_);
  wxWindow* unknown = PlainWindow();
  const std::pair<const char*, wxWindow*> registered[] = {
      {"both", both},       {"frame_for_plain", frame_for_plain}, {"control", control},
      {"button_for_plain", button_for_plain}, {"placed", placed}, {"placed_control", placed_control},
      {"unknown", unknown}};
  // Windows are matched by the name given here, not by their title or window name. Registration
  // has to come before ApplySkin(), which places the windows known at that moment.
  for (const auto& [name, window] : registered) ASSERT_TRUE(Engine().RegisterWindow(name, window));
  Engine().ApplySkin();

  EXPECT_FALSE(both->GetSlice(kSliceTopLeft).IsOk()) << "a simple frame entry keeps a frame from being skinned";
  EXPECT_EQ(frame_for_plain->GetPosition(), wxPoint(5, 6)) << "a frame entry decides even for a plain window";
  EXPECT_EQ(button_for_plain->GetPosition(), wxPoint(5, 6)) << "a widget entry decides even for a plain window";
  // A widget entry: its images, a single pos value with y 0, -1 taking the best size, exact "false" hiding.
  EXPECT_EQ(control->GetNormalImage().GetSize(), wxSize(4, 3));
  EXPECT_EQ(control->GetPressedImage().GetSize(), wxSize(4, 3));
  EXPECT_FALSE(control->GetOverImage().IsOk());
  EXPECT_EQ(control->GetPosition(), wxPoint(10, 0));
  // From size="-1,25" the width becomes the best width 33, while the height stays at the written
  // 25.
  EXPECT_EQ(control->GetSize(), wxSize(33, 25));
  EXPECT_FALSE(control->IsShown());
  // A placement: an empty pos keeps the position; "False" hides under Widgets.
  EXPECT_EQ(placed->GetPosition(), wxPoint(5, 6));
  EXPECT_EQ(placed->GetSize(), wxSize(50, 60));
  // The same word would leave a control in a widget group visible, because there only the exact
  // "false" hides.
  EXPECT_FALSE(placed->IsShown());
  // A placement applies to a skinned control too; a missing size takes its best size.
  EXPECT_EQ(placed_control->GetPosition(), wxPoint(7, 8));
  EXPECT_EQ(placed_control->GetSize(), wxSize(33, 22));
  // With no shown attribute at all the control stays visible.
  EXPECT_TRUE(placed_control->IsShown());
  EXPECT_EQ(unknown->GetPosition(), wxPoint(5, 6));
  EXPECT_EQ(unknown->GetSize(), wxSize(40, 30));
}

// Skin numbers pass two limits before they reach a window: reading saturates at 32 bits, and the
// result is then cut to what a window system can take. Text that is no number must still end in a
// defined place.
TEST_F(SkinApplyTest, AbsurdNumbersPlaceWindowsWithinBounds) {
  ASSERT_TRUE(LoadSkin("skin.xml", R"(<s><Widgets>
    <huge pos="99999999999,-99999999999" size="99999999999,99999999999"/>
    <negative pos="-20,-30" size="-5,-99999"/>
    <words pos="left,top" size="wide,high"/>
  </Widgets></s>)"));
  wxWindow* huge = PlainWindow();
  wxWindow* negative = PlainWindow();
  wxWindow* words = PlainWindow();
  Engine().RegisterWindow("huge", huge);
  Engine().RegisterWindow("negative", negative);
  Engine().RegisterWindow("words", words);
  Engine().ApplySkin();
  Pump();
  // 99999999999 reads as 2147483647 and is then cut to kSkinCoordinateLimit. The negative value
  // takes the same way down to -kSkinCoordinateLimit.
  EXPECT_EQ(huge->GetPosition(), wxPoint(kSkinCoordinateLimit, -kSkinCoordinateLimit));
  EXPECT_EQ(huge->GetSize(), wxSize(kSkinCoordinateLimit, kSkinCoordinateLimit));
  EXPECT_EQ(negative->GetPosition(), wxPoint(-20, -30));
  // A negative position is legal, but a negative length is not: -5 and -99999 both become 0. Only
  // -1 has a meaning of its own as a length, namely the best size.
  EXPECT_EQ(negative->GetSize(), wxSize(0, 0));
  // Words read as 0, so the window moves to (0, 0). An empty pos is a different case and would
  // have left it at (5, 6).
  EXPECT_EQ(words->GetPosition(), wxPoint(0, 0));
  EXPECT_EQ(words->GetSize(), wxSize(0, 0));
}

// Neither RegisterWindow() nor ApplySkin() is called here: a control takes its default look while
// it is being constructed, so the skin must be loaded first. The pictures are 4, 5 and 6 pixels
// wide, which lets a width tell which file landed in which slot.
TEST_F(SkinApplyTest, NewControlsTakeTheDefaultEntryOfTheirKind) {
  WritePng("n.png", 4, 3);
  WritePng("p.png", 5, 3);
  WritePng("d.png", 6, 3);
  ASSERT_TRUE(LoadSkin("skin.xml", R"(<s><Buttons><default normal="n.png" pressed="p.png" disabled="d.png"/></Buttons>
                                      <Panels><default background="missing.png"/></Panels></s>)"));
  // The controls of this test live on the stack. They are destroyed before TearDown() and take
  // themselves off host_'s list of children, so the frame does not delete them again.
  ProbeControl button(host_, wxSkinKind::Button);
  EXPECT_EQ(button.GetNormalImage().GetSize(), wxSize(4, 3));
  EXPECT_EQ(button.GetPressedImage().GetSize(), wxSize(5, 3));
  EXPECT_FALSE(button.GetOverImage().IsOk());
  EXPECT_EQ(button.GetDisabledImage().GetSize(), wxSize(6, 3));

  // A kind with an entry whose image is missing keeps an empty slot; a kind without any entry gets a blank pixel.
  ProbeControl panel(host_, wxSkinKind::Panel);
  EXPECT_FALSE(panel.GetNormalImage().IsOk());
  // Slider has no group in this skin, and 5 is a value for which SkinKindKeyword() gives
  // "default". In both cases the blank pixel goes into the normal slot and the other three stay
  // empty.
  for (wxSkinKind kind : {wxSkinKind::Slider, static_cast<wxSkinKind>(5)}) {
    ProbeControl control(host_, kind);
    EXPECT_EQ(control.GetNormalImage().GetSize(), wxSize(1, 1));
    EXPECT_FALSE(control.GetPressedImage().IsOk());
    EXPECT_FALSE(control.GetOverImage().IsOk());
    EXPECT_FALSE(control.GetDisabledImage().IsOk());
  }
  // The absent missing.png must not be reported: a default entry may name a picture that is not
  // there.
  EXPECT_EQ(log_.messages, Messages{});
}

TEST_F(SkinApplyTest, RegistryKeepsTheFirstWindowOfANameAndForgetsDestroyedOnes) {
  ASSERT_TRUE(LoadSkin("skin.xml", R"(<s><Widgets><w pos="9,9"/></Widgets></s>)"));
  wxWindow* first = PlainWindow();
  wxWindow* second = PlainWindow();
  EXPECT_TRUE(Engine().RegisterWindow("w", first));
  // A name belongs to one window at a time. The second registration is refused and does not
  // replace the first, so the caller has to look at the result.
  EXPECT_FALSE(Engine().RegisterWindow("w", second));
  EXPECT_FALSE(Engine().RegisterWindow("null", nullptr));
  EXPECT_EQ(Engine().FindRegisteredWindow("w"), first);
  EXPECT_EQ(Engine().FindRegisteredWindow("W"), nullptr) << "names are case-sensitive";

  // Nothing unregisters the window here; the registry has to notice the destruction by itself.
  // Deleting the child directly also removes it from host_, so it is not deleted twice.
  delete first;
  EXPECT_EQ(Engine().FindRegisteredWindow("w"), nullptr);
  Engine().ApplySkin();  // must not touch the destroyed window
  // The refused window was not kept as a stand-by: although "w" is now free, it stays at (5, 6)
  // until it is registered again.
  EXPECT_EQ(second->GetPosition(), wxPoint(5, 6));
  EXPECT_TRUE(Engine().RegisterWindow("w", second));
  Engine().ApplySkin();
  EXPECT_EQ(second->GetPosition(), wxPoint(9, 9));
}

TEST_F(SkinApplyTest, AFrameEntryGivesTheFrameItsSlicesAndNaturalSize) {
  dir_.Write("frame/tl.png", PngBytes(10, 20, *wxRED, 100));  // alpha below 128: becomes a mask
  dir_.Write("frame/t.png", PngBytes(30, 20, *wxRED));
  dir_.Write("frame/tr.png", PngBytes(10, 20, *wxRED));
  dir_.Write("frame/l.png", PngBytes(10, 15, *wxRED));
  dir_.Write("frame/b.png", PngBytes(30, 5, *wxRED));
  // The right, bottom left and bottom right slices are left out and the body names a file that
  // does not exist, so the frame must cope with slots that stay empty.
  ASSERT_TRUE(LoadSkin("skin.xml", R"(<s>
    <Frame name="F" movable="yes">
      <top_left skin="frame/tl.png"/><top skin="frame/t.png"/><top_right skin="frame/tr.png"/>
      <left skin="frame/l.png"/><bottom skin="frame/b.png"/><body skin="frame/missing.png"/>
      <titlebar height="18"/><titleposition placement="middle"/>
      <titlefont name="Sans" size="13" weight="bold"/>
    </Frame>
    <Frame name="Empty"/>
  </s>)"));
  auto* frame = new wxSkinFrame(host_, wxID_ANY, "skinned");
  auto* empty = new wxSkinFrame(host_, wxID_ANY, "empty");
  EXPECT_EQ(frame->GetSize(), wxSize(1, 1)) << "a frame without a background starts 1 by 1";
  frame->Show();
  empty->SetSize(70, 50);
  // The entry is found under the registered name "F", although the frame's title is "skinned".
  Engine().RegisterWindow("F", frame);
  Engine().RegisterWindow("Empty", empty);
  Engine().ApplySkin();
  Pump();

  // Width: top left + top + top right; height: top left + bottom + left.
  EXPECT_EQ(frame->GetNaturalSize(), wxSize(50, 40));
  // Traced: 10 + 30 + 10 gives 50 across, and 20 + 5 + 15 gives 40 down.
  EXPECT_EQ(frame->GetSize(), wxSize(50, 40));
  EXPECT_TRUE(frame->IsShown()) << "a shown frame is shown again after its skin";
  EXPECT_TRUE(frame->IsMovable());
  // The titlebar element writes a height and nothing else, so the other three numbers are 0.
  EXPECT_EQ(frame->GetTitleBar(), wxRect(0, 0, 0, 18));
  EXPECT_EQ(frame->GetTitlePlacement(), SkinTitlePlacement::Middle);
  EXPECT_EQ(frame->GetFont().GetPointSize(), 13);
  EXPECT_EQ(frame->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  const wxImage& top_left = frame->GetSlice(kSliceTopLeft);
  // Every pixel was written with alpha 100, below the threshold of 128, so all of them become
  // masked. The alpha channel itself must be gone, not kept beside the mask.
  EXPECT_FALSE(top_left.HasAlpha());
  EXPECT_TRUE(top_left.HasMask());
  EXPECT_TRUE(top_left.IsTransparent(0, 0));
  EXPECT_FALSE(frame->GetSlice(kSliceBody).IsOk());
  // Without slices a frame keeps its size.
  EXPECT_EQ(empty->GetSize(), wxSize(70, 50));
  // Without a titlebar element the height is 10.
  EXPECT_EQ(empty->GetTitleBar().height, 10);
}

TEST_F(SkinApplyTest, LayoutFilesAreReadWholeFromBesideTheSkin) {
  // The skin lies in a subfolder so that the lookup can be told apart: "main.layout" is found
  // beside the skin file and not in the root of the test folder.
  ASSERT_TRUE(LoadSkin("skins/skin.xml", "<s/>"));
  dir_.Write("skins/main.layout", "<layout>\n  <item name=\"btn_play\"/> 재생\n</layout>\n");
  EXPECT_EQ(Engine().ReadLayoutFile("main.layout"),
            wxString::FromUTF8("<layout>\n  <item name=\"btn_play\"/> 재생\n</layout>\n"));
  // An empty name and a missing file both give empty text without a log message, so a caller
  // cannot tell them from an empty layout.
  EXPECT_EQ(Engine().ReadLayoutFile(""), "");
  EXPECT_EQ(Engine().ReadLayoutFile("missing.layout"), "");
  EXPECT_EQ(log_.messages, Messages{});
}

TEST_F(SkinApplyTest, FixedPicturesAreReadFromTheImageFolder) {
  dir_.Write("skin/main/kmph.png", PngBytes(8, 6, *wxWHITE));
  // The folder is set on the class and not on an object, and it must be set before the loads
  // below. The picture names begin with a slash but are still taken relative to this folder.
  wxSkinTool::SetImageFolder(ToWx(dir_.path()));
  const wxImage plain = wxSkinTool::LoadImage("/skin/main/kmph.png");
  EXPECT_EQ(plain.GetSize(), wxSize(8, 6));
  EXPECT_FALSE(plain.HasMask());
  const wxImage masked = wxSkinTool::LoadMaskedImage("/skin/main/kmph.png");
  ASSERT_TRUE(masked.HasMask());
  EXPECT_TRUE(masked.IsTransparent(0, 0)) << "white is the tool's mask colour";
  // The absolute variant takes a full path and does not put the image folder in front.
  EXPECT_EQ(wxSkinTool::LoadImageAbsolute(PathOf("skin/main/kmph.png")).GetSize(), wxSize(8, 6));
  // A missing picture gives an invalid image and no message, so callers have to check IsOk().
  EXPECT_FALSE(wxSkinTool::LoadImage("/skin/main/mph.png").IsOk());
  EXPECT_EQ(log_.messages, Messages{});
}

}  // namespace
}  // namespace tarvix::test
