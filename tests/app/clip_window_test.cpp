// Clips from the main window beyond one plain recording: marks across the recordings of a drive playing make one
// clip over the join, and a zoomed or adjusted picture is offered to the clip as shown. Real players, a maker card
// whose pictures number the drive's frames, and a recording of four coloured quarters; clips read back by ffmpeg.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/clip_marks.h"
#include "app/clip_options_dialog.h"
#include "app/drive_graphs_view.h"
#include "app/gsensor_graph_view.h"
#include "app/main_window_fixture.h"
#include "app/seek_bar.h"
#include "app/zoom_view.h"
#include "clip/clip_export.h"
#include "clip/clip_geometry.h"
#include "clip/clip_test_kit.h"
#include "drive/card_drives.h"
#include "playback/viewer.h"
#include "recording_kit/drive_card.h"
#include "recording_kit/video_source.h"
#include "skin/skin_button.h"
#include "support/gui_helpers.h"
#include "telemetry/maker_recordings.h"

#include <wx/checkbox.h>
#include <wx/image.h>

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFrameMs = 100;  // 10 frames a second
constexpr int kCodeBox = kHeight / 9;
constexpr int kRecordingSeconds = 6;

// The maker's frame code along the bottom of the front picture.
int FrameCodeAt(const RgbImage& image) {
  int number = 0;
  for (int bit = 0; bit < kit::kFrameCodeBits; ++bit) {
    const ClipBox box{bit * kCodeBox + kCodeBox / 4, kHeight - kCodeBox + kCodeBox / 4, kCodeBox / 2, kCodeBox / 2};
    const Rgb c = MeanColour(image, box);
    if ((c.r + c.g + c.b) / 3 > 128) number |= 1 << bit;
  }
  return number;
}

class ClipWindow : public MainWindowTest {
 protected:
  fs::path ExportFolder() const { return Desktop() / "Zorozoda"; }

  bool ExportEnds() { return PumpUntil([&] { return frame().GetClipDialog() == nullptr; }, 60000); }

  ClipOptionsDialog* Options() { return dynamic_cast<ClipOptionsDialog*>(wxWindow::FindWindowByName("clip_options")); }

  // Pauses at `drive_ms` of the drive playing and waits for that picture: the recording that holds it opened first
  // (playing), then paused, then the paused seek there.
  void PauseInDriveAt(std::int64_t drive_ms) {
    Viewer& viewer = frame().GetViewer();
    const std::size_t part = PlaceInDrive(*frame().ShownState().drive, drive_ms)->part;
    viewer.SeekInDrive(drive_ms);
    ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) {
      return s.drive_part == part && (s.front_state == kStatePlaying || s.front_state == kStatePaused);
    }, 20000));
    if (frame().ShownState().front_state != kStatePaused) frame().Execute(MainCommand::kPlayPause);
    ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.front_state == kStatePaused; }));
    viewer.SeekInDrive(drive_ms);
    ASSERT_TRUE(WaitForShownState(
        [&](const ViewerState& s) {
          return s.drive_part == part && s.placed && std::llabs(s.drive_time_ms - drive_ms) < kFrameMs;
        },
        20000));
  }
};

TEST_F(ClipWindow, MarksInADriveCrossItsRecordingsAndExportOneClipWithEveryFrameOnce) {
  const std::string card = AddCard("DRIVE");
  kit::DriveCardOptions options;
  options.recording_seconds = kRecordingSeconds;
  options.width = kWidth;
  options.height = kHeight;
  options.fps = 1000 / kFrameMs;
  options.frame_codes = true;
  kit::CardDrive three;
  three.recordings = 3;
  options.drives = {three};
  std::string error;
  ASSERT_TRUE(kit::MakeDriveCard(card, options, &error)) << error;
  DriveGrouping grouping = ReadCardDrives(card);
  ASSERT_EQ(grouping.drives.size(), 1u);
  const auto drive = std::make_shared<const Drive>(grouping.drives.front());
  Start();
  frame().GetViewer().PlayDrive(drive, 0);
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.drive == drive && s.front_state == kStatePlaying; },
                                20000));

  // The start in the first recording, the end in the second: the marks belong to the drive.
  PauseInDriveAt(4000);
  frame().Execute(MainCommand::kMarkIn);
  const ClipMarks& marks = frame().GetClipMarks();
  ASSERT_TRUE(marks.Start());
  const std::int64_t start = *marks.Start();
  EXPECT_NEAR(start, 4000, kFrameMs);
  PauseInDriveAt(8000);
  ASSERT_EQ(frame().ShownState().drive_part, 1u);
  frame().Execute(MainCommand::kMarkOut);
  ASSERT_TRUE(marks.Start() && marks.End()) << "the start was kept when the next recording opened";
  const std::int64_t end = *marks.End();
  EXPECT_NEAR(end, 8000, kFrameMs);
  // The seek bar shows the recording playing: the end is on it, the start (in the recording before) is not.
  auto& seek = *dynamic_cast<SeekBar*>(parts().sln_main_loading);
  EXPECT_FALSE(seek.GetMarkStart());
  ASSERT_TRUE(seek.GetMarkEnd());
  EXPECT_NEAR(*seek.GetMarkEnd(), (end - kRecordingSeconds * 1000.0) / (kRecordingSeconds * 1000.0), 0.05);

  // The G-sensor graph, once it shows the whole drive, draws both marks at their moments of the drive (with the
  // playing place, drawn over them, elsewhere).
  PauseInDriveAt(14000);
  ASSERT_TRUE(marks.Start() && marks.End());
  ASSERT_TRUE(PumpUntil([&] {
    return frame().DriveGraphs().TrackedDrive() == drive && !frame().DriveGraphs().DriveTrack().drive_ms.empty() &&
           frame().Graph().HasWholeGraph();
  }, 30000));
  Pump();
  const DriveGraphTrack& track = frame().DriveGraphs().DriveTrack();
  const wxImage graph = frame().Graph().GetPicture().ConvertToImage();
  for (const std::int64_t mark : {start, end}) {
    const double share = static_cast<double>(track.SlotAt(mark)) / static_cast<double>(track.drive_ms.size());
    const int x = MarkX(share, graph.GetWidth());
    EXPECT_EQ(wxColour(graph.GetRed(x, graph.GetHeight() / 2), graph.GetGreen(x, graph.GetHeight() / 2),
                       graph.GetBlue(x, graph.GetHeight() / 2)),
              kClipMarkColour)
        << "mark at " << mark << " ms";
  }

  frame().Execute(MainCommand::kExportClip);
  ASSERT_TRUE(ExportEnds());
  const ClipResult& result = frame().GetLastClipResult();
  ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
  std::vector<int> expected;
  for (int n = 0; n * kFrameMs < 3 * kRecordingSeconds * 1000; ++n)
    if (n * kFrameMs >= start && n * kFrameMs < end) expected.push_back(n);
  std::vector<int> indices(expected.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  ASSERT_EQ(Probe(result.files.at(0)).at(0).frames, static_cast<int>(expected.size()));
  std::vector<int> shown;
  for (const RgbImage& picture : DecodeFrames(result.files.at(0), indices)) shown.push_back(FrameCodeAt(picture));
  EXPECT_EQ(shown, expected);
}

class ClipPictureWindow : public ClipWindow {
 protected:
  void SetUp() override {
    const std::string card = AddCard("QUARTERS");
    fs::create_directories(card + "/Event");
    const std::string recording = card + "/Event/Event_15_05_21_13_09_12.ts";
    const RunResult made = RunProgram({BuildPath("make-recording").string(), "recording", recording,
                                       "--front-quarters", "--size", "320x180", "--seconds", "4"});
    ASSERT_EQ(made.status, 0) << made.err;
    Start(recording);
    ASSERT_TRUE(BothPlaying());
    ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.duration_ms > 0; }));
  }

  // Marks the first half of the recording and asks for the clip; the options window it opens, or null.
  ClipOptionsDialog* AskForClip() {
    frame().GetViewer().Seek(0.0);
    EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return s.position < 0.2; }));
    frame().Execute(MainCommand::kMarkIn);
    frame().GetViewer().Seek(0.5);
    EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return s.position >= 0.4; }));
    frame().Execute(MainCommand::kMarkOut);
    EXPECT_FALSE(frame().GetClipMarks().Empty());
    frame().Execute(MainCommand::kExportClip);
    PumpUntil([&] { return Options() != nullptr || frame().GetClipDialog() != nullptr; }, 5000);
    return Options();
  }
};

TEST_F(ClipPictureWindow, AZoomedAdjustedPictureIsOfferedAndTheClipTakesWhatIsChosen) {
  // Two steps in at the centre: the middle of the picture, a quarter of each colour; no colour at all.
  int width = 0, height = 0;
  ASSERT_TRUE(PumpUntil([&] { return frame().Zoom().Zoom().PictureSize(0, &width, &height); }, 10000));
  ASSERT_EQ(width, kWidth);
  frame().Execute(MainCommand::kZoomIn);
  frame().Execute(MainCommand::kZoomIn);
  for (int step = 0; step < 10; ++step) frame().Execute(MainCommand::kLessColour);
  const tarvix::PictureRect part = frame().Zoom().Zoom().ShownRegion(0);
  ASSERT_LT(part.width, kWidth);

  struct Case {
    const char* what;
    bool zoomed_part, adjustments;
  };
  for (const Case& c : {Case{"as shown", true, true}, Case{"the whole picture as recorded", false, false}}) {
    SCOPED_TRACE(c.what);
    ClipOptionsDialog* options = AskForClip();
    ASSERT_NE(options, nullptr) << "no options window";
    ASSERT_NE(options->ZoomedPartOption(), nullptr);
    ASSERT_NE(options->AdjustmentsOption(), nullptr);
    EXPECT_TRUE(options->ZoomedPartOption()->GetValue()) << "offered as shown";
    EXPECT_TRUE(options->AdjustmentsOption()->GetValue());
    options->ZoomedPartOption()->SetValue(c.zoomed_part);
    options->AdjustmentsOption()->SetValue(c.adjustments);
    Click(options->ExportButton());
    ASSERT_TRUE(PumpUntil([&] { return Options() == nullptr; }, 5000));
    ASSERT_TRUE(ExportEnds());
    const ClipResult& result = frame().GetLastClipResult();
    ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;

    const RgbImage picture = DecodeFrame(result.files.at(0), 2);
    ASSERT_GT(picture.width, 0);
    // The front picture: the part shown (on even pixels) enlarged, or the whole.
    const std::optional<ClipCrop> crop = EvenCropWithin(ClipCrop{part.width, part.height, part.x, part.y}, kWidth, kHeight);
    ASSERT_TRUE(crop);
    const int factor = CropEnlargement(*crop, kWidth, kHeight);
    const ClipGeometry g = c.zoomed_part ? ClipGeometryFor(ClipLayout::kPictureInPicture, crop->width * factor,
                                                           crop->height * factor, kWidth, kHeight)
                                         : ClipGeometryFor(ClipLayout::kPictureInPicture, kWidth, kHeight, kWidth, kHeight);
    EXPECT_EQ(picture.width, g.width);
    EXPECT_EQ(picture.height, g.height);
    const Rgb corner = MeanColour(picture, ClipBox{4, 4, 16, 16});
    if (c.adjustments) {
      EXPECT_NEAR(corner.r, corner.g, 12) << "grey";
      EXPECT_NEAR(corner.g, corner.b, 12);
    } else {
      EXPECT_GT(corner.r, corner.g + 100) << "red";
    }
  }
}

TEST_F(ClipPictureWindow, APictureAsRecordedGoesStraightToTheExportAndCancelExportsNothing) {
  EXPECT_EQ(AskForClip(), nullptr) << "nothing to choose";
  ASSERT_TRUE(ExportEnds());
  ASSERT_EQ(frame().GetLastClipResult().outcome, ClipOutcome::kDone);
  const std::size_t files = std::distance(fs::directory_iterator(ExportFolder()), fs::directory_iterator());

  frame().Execute(MainCommand::kZoomIn);
  ClipOptionsDialog* options = AskForClip();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->AdjustmentsOption(), nullptr) << "nothing adjusted: no such option";
  Click(options->CancelButton());
  ASSERT_TRUE(PumpUntil([&] { return Options() == nullptr; }, 5000));
  Pump();
  EXPECT_EQ(frame().GetClipDialog(), nullptr);
  EXPECT_EQ(std::distance(fs::directory_iterator(ExportFolder()), fs::directory_iterator()), files);
}

}  // namespace
}  // namespace tarvix::test
