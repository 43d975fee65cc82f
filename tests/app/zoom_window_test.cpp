// Zoom and pan in the main window with real players, real mouse and key presses through the X server, and the
// pixels the screen shows: a recording whose front picture is four coloured quarters tells which part is shown.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app/main_window_fixture.h"
#include "app/panes_part.h"
#include "app/saving_part.h"
#include "app/zoom_view.h"
#include "drive/card_drives.h"
#include "playback/paired_player.h"
#include "playback/png_text.h"
#include "playback/viewer.h"
#include "support/gui_helpers.h"
#include "support/x11_windows.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;

namespace tarvix::test {
namespace {

constexpr const char* kName = "Event_15_05_21_13_00_00.ts";
constexpr int kWait = 30000;

enum class Colour { kRed, kGreen, kBlue, kYellow, kOther };

Colour Classify(const Rgb& c) {
  const auto high = [](int v) { return v > 180; };
  const auto low = [](int v) { return v < 80; };
  if (high(c.red) && low(c.green) && low(c.blue)) return Colour::kRed;
  if (low(c.red) && high(c.green) && low(c.blue)) return Colour::kGreen;
  if (low(c.red) && low(c.green) && high(c.blue)) return Colour::kBlue;
  if (high(c.red) && high(c.green) && low(c.blue)) return Colour::kYellow;
  return Colour::kOther;
}

class ZoomWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    const std::string card = AddCard("QUARTERS");
    fs::create_directories(card + "/Event");
    recording_ = card + "/Event/" + kName;
    const RunResult made = RunProgram({BuildPath("make-recording").string(), "recording", recording_,
                                       "--front-quarters", "--size", "640x360", "--seconds", "8"});
    ASSERT_EQ(made.status, 0) << made.err;
    Start(recording_);
    ASSERT_TRUE(BothPlaying());
  }

  wxWindow* FrontPane() { return parts().videoplayer0; }

  // The colour the screen shows at a fraction across and down a pane.
  Colour ShownAt(wxWindow* pane, double across, double down) {
    const wxSize size = pane->GetSize();
    const wxPoint at = pane->GetScreenPosition() + wxPoint(static_cast<int>(size.x * across),
                                                           static_cast<int>(size.y * down));
    const std::optional<Rgb> colour = ScreenColourAround(at.x, at.y);
    return colour ? Classify(*colour) : Colour::kOther;
  }
  // The pane shows one colour all over: its middle and near each corner.
  bool Fills(wxWindow* pane, Colour colour) {
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}})
      if (ShownAt(pane, x, y) != colour) return false;
    return true;
  }
  bool ShowsWholePicture(wxWindow* pane) {
    return ShownAt(pane, 0.25, 0.25) == Colour::kRed && ShownAt(pane, 0.75, 0.25) == Colour::kGreen &&
           ShownAt(pane, 0.25, 0.75) == Colour::kBlue && ShownAt(pane, 0.75, 0.75) == Colour::kYellow;
  }
  bool WaitUntilFills(wxWindow* pane, Colour colour) {
    return PumpUntil([&] { return Fills(pane, colour); }, kWait);
  }

  // The wheel turned over a point of a pane (fractions of it), by the X server; done once the front camera's zoom
  // shows the factor asked for.
  void TurnWheel(wxWindow* pane, double across, double down, int notches, double factor_after) {
    const wxSize size = pane->GetSize();
    const wxPoint at = pane->GetScreenPosition() + wxPoint(static_cast<int>(size.x * across),
                                                           static_cast<int>(size.y * down));
    std::vector<std::string> command = {"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y)};
    for (int i = 0; i < std::abs(notches); ++i) {
      command.push_back("click");
      command.push_back(notches > 0 ? "4" : "5");
    }
    ASSERT_EQ(RunProgram(command).status, 0);
    EXPECT_TRUE(PumpUntil([&] { return frame().Zoom().Zoom().Of(0).Factor() == factor_after; }, kWait))
        << "the factor is " << frame().Zoom().Zoom().Of(0).Factor();
  }

  // A drag across a pane from one point to another (fractions of it), by the X server.
  void Drag(wxWindow* pane, double from_x, double to_x, double y) {
    const wxSize size = pane->GetSize();
    const PictureRect before = frame().Zoom().Zoom().ShownRegion(0);
    wxUIActionSimulator mouse;
    mouse.MouseMove(pane->GetScreenPosition() + wxPoint(static_cast<int>(size.x * from_x), static_cast<int>(size.y * y)));
    Pump();
    mouse.MouseDown();
    Pump();
    for (int step = 1; step <= 10; ++step) {
      const double x = from_x + (to_x - from_x) * step / 10;
      mouse.MouseMove(pane->GetScreenPosition() + wxPoint(static_cast<int>(size.x * x), static_cast<int>(size.y * y)));
      Pump();
    }
    mouse.MouseUp();
    EXPECT_TRUE(PumpUntil([&] { return frame().Zoom().Zoom().ShownRegion(0) != before; }, kWait)) << "no pan";
    Pump();
  }

  std::string recording_;
};

TEST_F(ZoomWindow, TheWheelZoomsIntoAQuarterADragPansToTheNextAndADoubleClickShowsTheWholePicture) {
  ASSERT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait)) << "the four quarters at 1x";
  // Four steps (4x) at the centre of the top right quarter, while playing: the pane is green all over.
  TurnWheel(FrontPane(), 0.75, 0.25, 4, 4);
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kGreen));
  EXPECT_EQ(frame().Zoom().Zoom().ShownRegion(0), (PictureRect{360, 68, 160, 90})) << "at the recording's pixels";
  EXPECT_TRUE(frame().Zoom().Indicator(0)->IsShown());
  EXPECT_FALSE(frame().Zoom().Indicator(1)->IsShown()) << "the rear camera is not zoomed";
  EXPECT_TRUE(PumpUntil([&] { return ShownAt(parts().videoplayer1, 0.5, 0.5) != Colour::kGreen; }, kWait));
  // Dragging the picture to the right shows what lies left of it: the red quarter.
  Drag(FrontPane(), 0.1, 0.9, 0.5);
  Drag(FrontPane(), 0.1, 0.9, 0.5);
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kRed));
  EXPECT_EQ(player(0).GetState(), kStatePlaying) << "panning is not a click on the window";
  // A double click on the zoomed picture: the whole picture, and the pane keeps its place.
  DoubleClick(FrontPane(), wxPoint(FrontPane()->GetSize().x / 2, FrontPane()->GetSize().y / 2));
  EXPECT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait));
  EXPECT_FALSE(frame().Zoom().Zoom().Of(0).IsZoomed());
  EXPECT_FALSE(frame().Panes().IsPaneEnlarged());
  EXPECT_FALSE(frame().Zoom().Indicator(0)->IsShown());
  // At 1x the wheel outward changes nothing, and a double click still enlarges the pane.
  // (Elsewhere on the pane: at the same place, the toolkit would count the clicks on as a triple click.)
  TurnWheel(FrontPane(), 0.5, 0.5, -1, 1);
  DoubleClick(FrontPane(), wxPoint(FrontPane()->GetSize().x / 3, FrontPane()->GetSize().y / 3));
  EXPECT_TRUE(PumpUntil([&] { return frame().Panes().IsPaneEnlarged(); }, kWait));
  DoubleClick(&frame(), wxPoint(10, 10));
  EXPECT_TRUE(PumpUntil([&] { return !frame().Panes().IsPaneEnlarged(); }, kWait));
}

TEST_F(ZoomWindow, ThePausedZoomStaysAcrossSeeksFrameStepsASwapOfThePanesAndTheKeys) {
  ASSERT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait));
  Type(' ');
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetState() == kStatePaused; }, kWait));
  // Paused: the bottom left quarter at 4x.
  TurnWheel(FrontPane(), 0.25, 0.75, 4, 4);
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kBlue)) << "while paused";
  Type(WXK_HOME);
  EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return s.placed; }, kWait));
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kBlue)) << "after a seek";
  Type('.');
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kBlue)) << "after a frame step";
  EXPECT_EQ(player(0).GetState(), kStatePaused);
  // A snapshot: the whole picture as before, and beside it the blue quarter at the recording's pixels.
  const std::vector<std::string> shots = frame().Saving().CaptureSnapshots();
  ASSERT_EQ(shots.size(), 3u) << "front, front's part shown, rear";
  const wxImage whole(shots[0], wxBITMAP_TYPE_PNG), part(shots[1], wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(whole.IsOk() && part.IsOk());
  EXPECT_EQ(whole.GetSize(), wxSize(640, 360));
  EXPECT_EQ(part.GetSize(), wxSize(160, 90));
  EXPECT_NE(fs::path(shots[1]).filename().string().find("_zoom"), std::string::npos);
  const auto colour_at = [](const wxImage& image, int x, int y) {
    return Classify({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
  };
  for (const auto& [x, y] : {std::pair{2, 2}, {80, 45}, {157, 87}}) EXPECT_EQ(colour_at(part, x, y), Colour::kBlue);
  EXPECT_EQ(colour_at(whole, 480, 90), Colour::kGreen);
  EXPECT_EQ(colour_at(whole, 160, 270), Colour::kBlue);
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kBlue)) << "still zoomed after the snapshot";
  EXPECT_EQ(player(0).GetState(), kStatePaused);
  // The front camera in the small pane keeps its zoom there.
  Type(WXK_TAB);
  ASSERT_TRUE(frame().Panes().IsViewSwapped());
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kBlue)) << "in the small pane";
  Type(WXK_TAB);
  // The next recording (the same one opened again) comes zoomed as the camera was.
  frame().OpenRecording(wxString::FromUTF8(recording_), kName);
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kBlue)) << "the next recording";
  EXPECT_DOUBLE_EQ(frame().Zoom().Zoom().Of(0).Factor(), 4);
  // The keys: to the right (the yellow quarter), out, the whole picture, and in again.
  for (int i = 0; i < 8; ++i) Type(WXK_RIGHT, wxMOD_CONTROL);
  EXPECT_TRUE(WaitUntilFills(FrontPane(), Colour::kYellow));
  Type('-', wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(frame().Zoom().Zoom().Of(0).Factor(), 3);
  Type('0', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait));
  Type('=', wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(frame().Zoom().Zoom().Of(0).Factor(), 1.5);
}

TEST_F(ZoomWindow, AdjustmentsChangeThePictureAndItsSnapshotAsTheySayAndBackspaceGivesTheRecordingBack) {
  ASSERT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait));
  Type(' ');
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetState() == kStatePaused; }, kWait));
  const auto red_quarter = [](const std::string& picture) {
    const wxImage image(picture, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? Rgb{image.GetRed(160, 90), image.GetGreen(160, 90), image.GetBlue(160, 90)} : Rgb{-1, -1, -1};
  };
  // The red quarter on the screen (the pane shows the picture at its own size).
  const auto shown_red_quarter = [&](const std::function<bool(const Rgb&)>& wanted) {
    return PumpUntil([&] {
      const std::optional<Rgb> c = ScreenColourAround(FrontPane()->GetScreenPosition().x + 160,
                                                      FrontPane()->GetScreenPosition().y + 90);
      return c && wanted(*c);
    }, kWait);
  };
  const auto grey = [](const Rgb& c) { return std::abs(c.red - c.green) < 30 && std::abs(c.red - c.blue) < 30; };
  // No colour at all, while paused: the red quarter turns grey, on the screen and in the snapshot.
  for (int i = 0; i < 10; ++i) Type('U', wxMOD_SHIFT);
  EXPECT_EQ(frame().Zoom().Adjustments(0).Text(), "saturation 0.0");
  EXPECT_TRUE(shown_red_quarter(grey)) << "grey on the screen";
  EXPECT_TRUE(frame().Zoom().Indicator(0)->IsShown());
  std::vector<std::string> shots = frame().Saving().CaptureSnapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(grey(red_quarter(shots[0])));
  const PngTexts notes = ReadPngTexts(shots[0]);
  EXPECT_NE(std::find(notes.begin(), notes.end(), std::pair<std::string, std::string>{"Picture Adjustments",
                                                                                       "saturation 0.0"}),
            notes.end());
  EXPECT_TRUE(ReadPngTexts(shots[1]) != notes) << "the rear camera is not adjusted";
  // The next recording (the same one again) is shown adjusted too.
  frame().OpenRecording(wxString::FromUTF8(recording_), kName);
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(shown_red_quarter(grey)) << "the next recording";
  // Darker: half the brightness.
  Type(WXK_BACK);
  for (int i = 0; i < 5; ++i) Type('B', wxMOD_SHIFT);
  EXPECT_TRUE(shown_red_quarter([](const Rgb& c) { return c.red < 170 && c.red > c.green + 40; })) << "darker";
  shots = frame().Saving().CaptureSnapshots();
  ASSERT_EQ(shots.size(), 2u);
  const Rgb dark = red_quarter(shots[0]);
  EXPECT_LT(dark.red, 170) << "half as bright";
  EXPECT_GT(dark.red, dark.green + 40) << "and still red";
  // The picture as recorded.
  Type(WXK_BACK);
  EXPECT_TRUE(frame().Zoom().Adjustments(0).IsNeutral());
  EXPECT_TRUE(shown_red_quarter([](const Rgb& c) { return c.red > 220 && c.green < 40; })) << "as recorded";
  shots = frame().Saving().CaptureSnapshots();
  ASSERT_EQ(shots.size(), 2u);
  const Rgb recorded = red_quarter(shots[0]);
  EXPECT_GT(recorded.red, 220);
  EXPECT_LT(recorded.green, 40);
  EXPECT_FALSE(frame().Zoom().Indicator(0)->IsShown());
}

// A drive of two recordings: the second comes from the players prepared beside the shown ones, and must come
// zoomed and adjusted as the camera was.
TEST_F(ZoomWindow, TheZoomAndTheAdjustmentsStayAcrossTheNextRecordingOfADrive) {
  const fs::path card = fs::path(recording_).parent_path().parent_path();
  const fs::path rec = card / "Rec" / "20150521_001";
  fs::create_directories(rec);
  for (const char* name : {"Rec_15_05_21_13_10_00.ts", "Rec_15_05_21_13_10_08.ts"}) {
    const RunResult made = RunProgram({BuildPath("make-recording").string(), "recording", (rec / name).string(),
                                       "--front-quarters", "--size", "640x360", "--seconds", "8"});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  const DriveGrouping grouping = ReadCardDrives(card.string());
  ASSERT_EQ(grouping.drives.size(), 1u);
  ASSERT_EQ(grouping.drives[0].parts.size(), 2u);
  frame().GetViewer().PlayDrive(std::make_shared<const Drive>(grouping.drives[0]), 0);
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.drive != nullptr && s.drive_part == 0; }, kWait));
  ASSERT_TRUE(BothPlaying());
  ASSERT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait));
  // Paused while the camera is zoomed into the green quarter and its colours taken away.
  Type(' ');
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetState() == kStatePaused; }, kWait));
  TurnWheel(FrontPane(), 0.75, 0.25, 4, 4);
  for (int i = 0; i < 10; ++i) Type('U', wxMOD_SHIFT);
  ASSERT_EQ(frame().Zoom().Adjustments(0).Text(), "saturation 0.0");
  // One grey all over the pane: the green quarter without colour. The whole picture without colour has four greys,
  // the zoomed one with its colour is green.
  const auto one_grey_all_over = [&] {
    std::optional<Rgb> first;
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}}) {
      const wxSize size = FrontPane()->GetSize();
      const wxPoint at = FrontPane()->GetScreenPosition() + wxPoint(static_cast<int>(size.x * x),
                                                                    static_cast<int>(size.y * y));
      const std::optional<Rgb> c = ScreenColourAround(at.x, at.y);
      if (!c || std::abs(c->red - c->green) > 25 || std::abs(c->green - c->blue) > 25 || c->green < 60) return false;
      if (!first) first = c;
      if (std::abs(c->green - first->green) > 25) return false;
    }
    return true;
  };
  ASSERT_TRUE(PumpUntil(one_grey_all_over, kWait)) << "zoomed and grey before the next recording";
  const PictureRect region = frame().Zoom().Zoom().ShownRegion(0);
  auto& front = dynamic_cast<PairedPlayer&>(player(0));
  const int shown_before = front.ShownIndex();
  Type(' ');
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.drive_part == 1; }, kWait));
  ASSERT_NE(front.ShownIndex(), shown_before) << "the next recording came from the prepared player";
  // The last picture of the one before may stand a moment longer: well into the next one, its own pictures show.
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.drive_part == 1 && s.time_ms >= 2000; }, kWait));
  EXPECT_EQ(player(0).GetState(), kStatePlaying);
  EXPECT_TRUE(PumpUntil(one_grey_all_over, kWait)) << "the next recording is not shown as the camera was";
  EXPECT_EQ(frame().Zoom().Zoom().ShownRegion(0), region);
  EXPECT_EQ(frame().Zoom().Adjustments(0).Text(), "saturation 0.0");
  // Ctrl+0 and Backspace act on the player now shown: the whole picture in colour.
  Type('0', wxMOD_CONTROL);
  Type(WXK_BACK);
  EXPECT_TRUE(PumpUntil([&] { return ShowsWholePicture(FrontPane()); }, kWait));
}

}  // namespace
}  // namespace tarvix::test
