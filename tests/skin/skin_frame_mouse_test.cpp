// Skinned frames under the pointer: dragging, edge and corner resizing, sizing cursors, the boxes' commands and the
// title-bar menu; and a whole frame dragged, resized and closed through the X server.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <functional>

#include "skin/cursor_feedback.h"
#include "skin/skin_button.h"
#include "skin_frame_fixture.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

// left_down is the button state that the event reports. A motion counts as a drag only when it is
// true. The point is in the window's own coordinates.
void SendTo(wxWindow& window, wxEventType type, const wxPoint& point, bool left_down) {
  SendMouse(&window, type, point.x, point.y, left_down);
}

// Lets the toolkit run for a while, as a user's hand takes time.
void Wait(int ms) { PumpUntil([] { return false; }, ms); }

// A left-button drag with the real pointer in five steps; before_press runs with the pointer at the start.
void DragPointer(const wxPoint& from, const wxPoint& to, const std::function<void()>& before_press = [] {}) {
  // Moving first and then waiting gives the frame time to handle the hover before the press, which
  // is what before_press looks at.
  MovePointer(from.x, from.y);
  Wait(100);
  before_press();
  PressLeft();
  for (int step = 1; step <= 5; ++step) {
    // Multiplying before dividing makes the fifth step land exactly on the target. From x 150 to
    // 250 the stops are 170, 190, 210, 230 and 250.
    MovePointer(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
    Wait(30);
  }
  ReleaseLeft();
}

// A shown frame of the large slices (140 by 140, title bar (20, 0, 100, 20)) at (100, 100).
class SkinFrameMouseTest : public SkinFrameTest {
 protected:
  ProbeFrame* ShownFrame(bool movable) {
    // Tests call this once per case, so the engine is emptied before the next skin is loaded and
    // another frame takes the name "TestFrame".
    Engine().Clear();
    LoadFrameSkin(LargeSlices(), movable ? R"(movable="yes")" : "", R"(<titlebar height="20"/>)");
    ProbeFrame* frame = MakeSkinnedFrame();
    ShowAt(*frame, wxPoint(100, 100));
    return frame;
  }
};

// press and drag_to are in frame coordinates, while position is where the frame stands on the
// screen.
struct PointerCase {
  const char* name;
  bool movable;
  bool resizable;
  wxPoint press;
  wxPoint drag_to;      // a motion with the left button down
  wxPoint position;     // of the frame afterwards
  wxSize size;          // of the frame afterwards
  int resizes;          // OnSkinResize calls
  bool moved;           // OnSkinMove called
};

// A move shifts the frame by the distance from the press: (50, 10) to (80, 30) takes it from (100,
// 100) to (130, 120). A resize makes the pointer's place the new size, so a corner dragged to
// (180, 170) gives 180 by 170, while an edge takes one of the two numbers. Resizing needs a frame
// that is both movable and resizable. Without the second the corner moves the frame, and a fixed
// frame moves only by its title bar.
TEST_F(SkinFrameMouseTest, APressThenADragMovesOrResizesTheFrame) {
  const wxPoint home(100, 100);
  const wxSize natural(140, 140);
  const PointerCase cases[] = {
      {"title bar of a fixed frame", false, true, {50, 10}, {80, 30}, {130, 120}, natural, 0, true},
      {"body of a fixed frame", false, true, {70, 70}, {90, 90}, home, natural, 0, false},
      {"body of a movable frame", true, true, {70, 70}, {60, 95}, {90, 125}, natural, 0, true},
      {"corner", true, true, {135, 135}, {180, 170}, home, {180, 170}, 1, false},
      {"12 left of and 5 above the corner", true, true, {128, 135}, {150, 160}, home, {150, 160}, 1, false},
      {"right edge", true, true, {135, 60}, {200, 10}, home, {200, 140}, 1, false},
      {"bottom edge", true, true, {60, 135}, {10, 190}, home, {140, 190}, 1, false},
      {"corner of a fixed frame", false, true, {135, 135}, {180, 170}, home, natural, 0, false},
      {"corner of a frame that cannot be resized", true, false, {135, 135}, {145, 150}, {110, 115}, natural, 0,
       true},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeFrame* frame = ShownFrame(c.movable);
    frame->SetResizable(c.resizable);
    SendTo(*frame, wxEVT_LEFT_DOWN, c.press, true);
    SendTo(*frame, wxEVT_MOTION, c.drag_to, true);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetSize() == c.size; }))
        << frame->GetSize().x << "x" << frame->GetSize().y;
    EXPECT_EQ(c.position, frame->GetPosition());
    EXPECT_EQ(c.resizes, frame->resizes);
    // This one is fatal because the checks below read moves[0].
    ASSERT_EQ(c.moved ? 1u : 0u, frame->moves.size());
    if (c.moved) {
      EXPECT_EQ(c.position, frame->moves[0].first);
      EXPECT_EQ(c.press, frame->moves[0].second);  // the grab offset: where the frame was taken
    }
    SendTo(*frame, wxEVT_LEFT_UP, c.drag_to, false);
    // The release has to end both the resize mode and the mouse capture; a capture left behind
    // would keep sending the pointer's events to this frame.
    EXPECT_EQ(FrameResizeMode::None, frame->GetResizeMode());
    EXPECT_FALSE(frame->HasCapture());
    // The name "TestFrame" stays taken while its window lives, so the frame is really gone before
    // the next case.
    frame->Destroy();
    Pump();
  }
}

TEST_F(SkinFrameMouseTest, MotionWithoutAPressedButtonOnlyChangesTheCursor) {
  ProbeFrame* frame = ShownFrame(true);
  struct Case {
    const char* name;
    wxPoint point;
    bool feedback;
    FrameCursor cursor;
  };
  // The order matters. The cursor is sizing before the case with feedback off, which must bring it
  // back to the default, and the last case shows that feedback resumes. At (128, 135) the cursor
  // shows the bottom edge although a drag from there resizes both ways.
  const Case cases[] = {
      {"corner", {135, 135}, true, FrameCursor::SizeCorner},
      {"12 left of and 5 above the corner", {128, 135}, true, FrameCursor::SizeBottomEdge},
      {"right edge", {135, 60}, true, FrameCursor::SizeRightEdge},
      {"middle", {60, 60}, true, FrameCursor::Default},
      {"corner while a control has the pointer", {135, 135}, false, FrameCursor::Default},
      {"corner again", {135, 135}, true, FrameCursor::SizeCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCursorFeedback(c.feedback);
    SendTo(*frame, wxEVT_LEFT_DOWN, {60, 60}, true);  // a press alone does not move or resize
    SendTo(*frame, wxEVT_LEFT_UP, {60, 60}, false);
    SendTo(*frame, wxEVT_MOTION, c.point, false);
    EXPECT_EQ(c.cursor, frame->GetFeedbackCursor());
    EXPECT_EQ(wxPoint(100, 100), frame->GetPosition());
    EXPECT_EQ(wxSize(140, 140), frame->GetSize());
  }
  // The setting is shared by all frames, so it is put back for the tests that follow.
  SetCursorFeedback(true);
}

TEST_F(SkinFrameMouseTest, TheBoxesAndTheMenuCommandsRunTheHooks) {
  struct Case {
    const char* name;
    wxSkinFrameBase::Box box;
    bool by_menu;
    int resizes;
    std::vector<bool> toggles;
  };
  const Case cases[] = {
      {"iconize box", wxSkinFrameBase::kIconizeBox, false, 1, {}},
      {"minimise command", wxSkinFrameBase::kIconizeBox, true, 1, {}},
      {"maximize box", wxSkinFrameBase::kMaximizeBox, false, 1, {true}},
      {"maximise command", wxSkinFrameBase::kMaximizeBox, true, 1, {true}},
  };
  WritePng("box.png", 10, 10, *wxRED);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine().Clear();
    LoadFrameSkin(LargeSlices(), "",
                  R"(<minimizebox measure="80,2" normal="box.png"/><maximizebox measure="95,2" normal="box.png"/>)");
    ProbeFrame* frame = MakeSkinnedFrame();
    wxSkinButton* box = frame->GetBox(c.box);
    ASSERT_NE(nullptr, box);
    if (c.by_menu) {
      // The menu commands carry the ids of the boxes, so a menu event with the box's id must have
      // the same effect as a click on the box.
      wxCommandEvent command(wxEVT_MENU, box->GetId());
      frame->GetEventHandler()->ProcessEvent(command);
    } else {
      SendTo(*box, wxEVT_LEFT_DOWN, {2, 2}, true);
      SendTo(*box, wxEVT_LEFT_UP, {2, 2}, false);
    }
    // Iconizing reports one resize as well, but leaves the list of maximize toggles empty.
    EXPECT_EQ(c.resizes, frame->resizes);
    EXPECT_EQ(c.toggles, frame->maximize_toggles);
    frame->Destroy();
    Pump();
  }
}

TEST_F(SkinFrameMouseTest, TheCloseBoxAsksTheFrameToCloseAndAVetoKeepsItOpen) {
  WritePng("close.png", 10, 10, *wxRED);
  LoadFrameSkin(LargeSlices(), "", R"(<closebox measure="110,2" normal="close.png"/>)");
  for (bool veto : {true, false}) {
    SCOPED_TRACE(veto ? "vetoed" : "allowed");
    ProbeFrame* frame = MakeSkinnedFrame();
    // The weak reference turns null when the frame is destroyed, so it can be asked safely after
    // the plain pointer has become invalid.
    wxWeakRef<wxFrame> alive(frame);
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
      if (veto && event.CanVeto()) {
        event.Veto();
      } else {
        // Skipping lets the default handler run, which destroys the frame. Without it the close
        // request would end here.
        event.Skip();
      }
    });
    wxSkinButton* close = frame->GetBox(wxSkinFrameBase::kCloseBox);
    SendTo(*close, wxEVT_LEFT_DOWN, {2, 2}, true);
    SendTo(*close, wxEVT_LEFT_UP, {2, 2}, false);
    // The destruction of a top-level window is deferred, so events have to run before the frame
    // can be seen to be gone.
    Pump();
    EXPECT_EQ(veto, alive.get() != nullptr);
    if (alive) alive->Destroy();
    Pump();
  }
}

TEST_F(SkinFrameMouseTest, ARightClickInTheTitleBarOnlyOpensTheMenu) {
  ProbeFrame* frame = ShownFrame(true);
  // The bar covers x 20 to 119 and y 0 to 19. Two of the points are its first and last pixel, and
  // (50, 20) lies just below it.
  const std::pair<wxPoint, bool> cases[] = {
      {{50, 10}, true}, {{20, 0}, true}, {{119, 19}, true},  // the title bar (20, 0, 100, 20)
      {{60, 60}, false}, {{5, 5}, false}, {{125, 5}, false}, {{50, 20}, false},
  };
  for (const auto& [point, shown] : cases) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    frame->menu_points.clear();
    SendTo(*frame, wxEVT_RIGHT_DOWN, point, false);
    // The probe only records the point, since show_real_menu is false; a real menu would hold the
    // test in its own event loop.
    EXPECT_EQ(shown ? std::vector<wxPoint>{point} : std::vector<wxPoint>{}, frame->menu_points);
  }

  // The menu belongs to no window here, so the test has to delete it.
  std::unique_ptr<wxMenu> menu(frame->CreateSystemMenu());
  const std::tuple<int, bool> items[] = {{5206, false}, {5205, true}, {5204, true}, {5201, true}};  // not maximized
  for (const auto& [id, enabled] : items) {
    SCOPED_TRACE(id);
    ASSERT_NE(nullptr, menu->FindItem(id));
    EXPECT_EQ(enabled, menu->IsEnabled(id));
  }
}

TEST_F(SkinFrameMouseTest, TheTitleBarMenuPopsUpUnderARealRightClickAndItsCloseClosesTheFrame) {
  ProbeFrame* frame = ShownFrame(false);
  // Lets the probe pass the call on to the real menu after recording the point.
  frame->show_real_menu = true;
  wxWeakRef<wxFrame> alive(frame);
  // The menu runs its own event loop; a timer inside it waits for the menu and picks "Close" by its mnemonic.
  std::vector<wxPoint> menu_points;
  int ticks_with_menu = 0;
  wxTimer chooser;
  chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // The counter starts to grow only once the menu has been asked for. The first tick after that
    // makes it 1 and returns, so the key is sent on the second, one interval of 200 ms later.
    if (frame->menu_points.empty() || ++ticks_with_menu < 2) return;  // give the menu a moment to appear
    // The points are copied now because the frame, and its list with it, is gone by the time they
    // are compared.
    menu_points = frame->menu_points;
    // Stopping first makes sure that the key is typed once.
    chooser.Stop();
    TypeKey("c");
  });
  // The timer has to run before the click, because the menu's loop may not return until an entry
  // is chosen.
  chooser.Start(200);
  MovePointerTo(*frame, wxPoint(60, 10));
  Wait(100);
  // X button 3 is the right button.
  ClickButton(3);
  EXPECT_TRUE(PumpUntil([&] { return !alive; }));
  EXPECT_EQ(std::vector<wxPoint>{wxPoint(60, 10)}, menu_points);
}

// The frame's window as the X server sees it.
std::optional<X11WindowInfo> OnScreen(const std::string& title) {
  // Windows at most one pixel wide are passed over, since a frame without its skin starts at 1 by
  // 1.
  for (const X11WindowInfo& window : ViewableTitledWindows())
    if (window.title == title && window.width > 1) return window;
  return std::nullopt;
}

// One frame goes through a whole session, and each stage starts from the place and size that the
// one before left. The checks use the X server's view, so the toolkit's own idea of the frame is
// not enough to pass.
TEST_F(SkinFrameMouseTest, ARealPointerDragsResizesAndClosesAFrame) {
  WritePng("close.png", 12, 12, wxColour(200, 0, 0));
  LoadFrameSkin(LargeSlices(), R"(movable="yes")",
                R"(<titlebar height="20"/><closebox measure="104,4" normal="close.png" relate_to="top"/>)");
  ProbeFrame* frame = MakeSkinnedFrame("Real Session");
  wxWeakRef<wxFrame> alive(frame);
  ShowAt(*frame, wxPoint(100, 100));
  ASSERT_TRUE(PumpUntil([&] { return OnScreen("Real Session").has_value(); }));
  // The box is 12 by 12 at (104, 4), so (110, 10) is its middle.
  EXPECT_TRUE(WaitForWindowPixel(*frame, wxPoint(110, 10), wxColour(200, 0, 0)));  // the close box

  // Drag by the title bar.
  DragPointer({150, 110}, {250, 160});
  // The press at screen (150, 110) is (50, 10) in the frame, inside the title bar. The pointer
  // travels (100, 50), which takes the frame from (100, 100) to (200, 150).
  ASSERT_TRUE(PumpUntil([&] {
    const auto window = OnScreen("Real Session");
    return window && window->x == 200 && window->y == 150;
  })) << "the frame is at " << frame->GetScreenPosition().x << "," << frame->GetScreenPosition().y;

  // Resize by the bottom-right corner: the top-anchored close box follows the right end of the top edge.
  DragPointer({200 + 135, 150 + 135}, {395, 325},
              [&] { EXPECT_EQ(FrameCursor::SizeCorner, frame->GetFeedbackCursor()); });
  // The frame's origin is (200, 150), so the pointer's end at (395, 325) is (195, 175) within the
  // frame, and that becomes the size.
  ASSERT_TRUE(PumpUntil([&] {
    const auto window = OnScreen("Real Session");
    return window && window->width == 195 && window->height == 175;  // the pointer's place in the frame
  })) << "the frame is " << frame->GetSize().x << "x" << frame->GetSize().y;
  // The width grew from 140 to 195, so the box moves from 104 to 104 + 55 = 159 and keeps its y of
  // 4.
  EXPECT_EQ(wxPoint(159, 4), frame->GetBox(wxSkinFrameBase::kCloseBox)->GetPosition());  // 55 further right
  EXPECT_TRUE(WaitForWindowPixel(*frame, wxPoint(165, 10), wxColour(200, 0, 0)));
  // The bottom right slice keeps its 20 by 20 pixels and now begins at (175, 155), so (190, 170)
  // lies inside it.
  EXPECT_TRUE(WaitForWindowPixel(*frame, wxPoint(190, 170), wxColour(90, 90, 90)));  // the recomposed corner

  // Close with the close box.
  MovePointerTo(*frame, wxPoint(165, 10));
  Wait(100);
  ClickButton(1);
  // Both sides must agree: the object is destroyed and the X server no longer lists a viewable
  // window with this title.
  EXPECT_TRUE(PumpUntil([&] { return !alive && !OnScreen("Real Session"); }));
}

}  // namespace
}  // namespace tarvix::test
