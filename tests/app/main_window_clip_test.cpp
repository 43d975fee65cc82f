// The evidence clip from the main window: marks set at the playing time with the keys and shown on the seek bar and
// the G-sensor graph, and the export of the marked span through the progress window, cancelled, and failing. Real
// players on recordings of the maker; the clips looked at through ffprobe.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/dcmemory.h>
#include <wx/modalhook.h>
#include <wx/eventfilter.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/card_zone_dialog.h"
#include "app/clip_export_dialog.h"
#include "app/clip_marks.h"
#include "app/gsensor_graph_view.h"
#include "app/long_recording.h"
#include "app/playback_window_fixture.h"
#include "app/seek_bar.h"
#include "clip/clip_export.h"
#include "clip/clip_test_kit.h"
#include "settings/time_zones.h"
#include "skin/skin_button.h"
#include "support/modal_dialogs.h"
#include "support/gui_helpers.h"
#include "telemetry/maker_recordings.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 0.040;  // the maker's recordings run at 25 frames a second

class MainWindowClip : public MainWindowPlayback {
 protected:
  fs::path ExportFolder() const { return Desktop() / "Zorozoda"; }

  // Plays the first recording of the Event list, its telemetry read.
  void PlayFirstEvent() {
    Start();
    Click(parts().btn_event);
    ASSERT_TRUE(BothPlaying());
    ASSERT_TRUE(WaitForShownState([](const ViewerState& s) {
      return s.telemetry_status == TelemetryStatus::kLoaded && s.duration_ms > 0;
    }));
  }

  // Pauses both players at `percent` of the recording and gives the time of the picture shown there.
  std::int64_t PauseAt(int percent) {
    if (player(0).GetState() != kStatePaused) {
      Click(parts().btn_pause);
      EXPECT_TRUE(BothIn(kStatePaused));
    }
    MoveSlider(parts().sln_main_loading, percent);
    const auto length = static_cast<double>(player(0).GetLength());
    const auto placed = [&] { return std::llround(frame().ShownState().position * length); };
    const std::int64_t target = player(0).GetLength() * percent / 100;
    EXPECT_TRUE(PumpUntil([&] { return frame().ShownState().placed && std::llabs(placed() - target) < 250; }, 10000));
    PumpUntil([] { return false; }, 200);
    return placed();
  }

  // A key pressed through the X server, as the user types it into the main window.
  void Key(int key, int modifiers = wxMOD_NONE) {
    frame().Raise();
    frame().SetFocus();
    Pump();
    Type(key, modifiers);
  }

  SeekBar& Seek() { return *dynamic_cast<SeekBar*>(parts().sln_main_loading); }

  // The files in a folder.
  std::vector<std::string> ClipFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    // The snapshot folder lies in it too.
    for (const auto& entry : fs::directory_iterator(folder))
      if (!entry.is_directory()) names.push_back(entry.path().filename());
    return names;
  }

  bool ExportEnds(int timeout_ms = 60000) {
    return PumpUntil([&] { return frame().GetClipDialog() == nullptr; }, timeout_ms);
  }
};

// Counts the progress windows shown while it exists: a short clip can be written, and its window gone, before a
// test could look at it.
class ProgressWindowsShown : public wxEventFilter {
 public:
  ProgressWindowsShown() { wxEvtHandler::AddFilter(this); }
  ~ProgressWindowsShown() override { wxEvtHandler::RemoveFilter(this); }
  ProgressWindowsShown(const ProgressWindowsShown&) = delete;
  ProgressWindowsShown& operator=(const ProgressWindowsShown&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
        dynamic_cast<ClipExportDialog*>(event.GetEventObject()))
      ++count;
    return Event_Skip;
  }
  int count = 0;
};

wxImage Rendered(wxSkinWindow& control) {
  wxBitmap bitmap(control.GetClientSize());
  {
    wxMemoryDC dc(bitmap);
    control.Render(dc);
  }
  return bitmap.ConvertToImage();
}

bool IsMarkColour(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) == kClipMarkColour.Red() && image.GetGreen(x, y) == kClipMarkColour.Green() &&
         image.GetBlue(x, y) == kClipMarkColour.Blue();
}

TEST_F(MainWindowClip, MarksSetAtThePlayingTimeShowOnTheSeekBarAndTheGraphUntilAnotherRecordingOpens) {
  AddEventCard(2);
  PlayFirstEvent();
  const ClipMarks& marks = frame().GetClipMarks();
  EXPECT_FALSE(marks.Any());

  const std::int64_t start = PauseAt(20);
  ASSERT_GT(start, 0);
  Key('I');
  ASSERT_TRUE(marks.Start());
  EXPECT_EQ(*marks.Start(), start);
  const std::int64_t end = PauseAt(80);
  ASSERT_GT(end, start + 1000);
  // The button does what the key does.
  Click(parts().btn_mark_out);
  ASSERT_TRUE(marks.End());
  EXPECT_EQ(*marks.End(), end);
  EXPECT_EQ(marks.Span().from_ms, start);
  EXPECT_EQ(marks.Span().to_ms, end);

  // The seek bar: each mark a tick, the span underlined; nothing of it before the start.
  ASSERT_TRUE(Seek().GetMarkStart() && Seek().GetMarkEnd());
  const wxImage bar = Rendered(Seek());
  const int width = bar.GetWidth(), height = bar.GetHeight();
  const int start_x = MarkX(*Seek().GetMarkStart(), width), end_x = MarkX(*Seek().GetMarkEnd(), width);
  EXPECT_NEAR(start_x, width * start / frame().ShownState().duration_ms, 2);
  EXPECT_TRUE(IsMarkColour(bar, start_x, 0));
  EXPECT_TRUE(IsMarkColour(bar, (start_x + end_x) / 2, height - 2));
  EXPECT_FALSE(IsMarkColour(bar, start_x / 2, height - 2));
  // The graph on screen: the marks as lines across it, the span bracketed along its top.
  GSensorGraphView& graph = frame().Graph();
  ASSERT_TRUE(PumpUntil([&] { return graph.HasWholeGraph(); }, 10000));
  const wxImage picture = graph.GetPicture().ConvertToImage();
  const int graph_start = MarkX(*marks.StartShare(), picture.GetWidth());
  const int graph_end = MarkX(*marks.EndShare(), picture.GetWidth());
  EXPECT_TRUE(IsMarkColour(picture, graph_start, picture.GetHeight() / 2));
  EXPECT_TRUE(IsMarkColour(picture, graph_end, picture.GetHeight() / 3));
  EXPECT_TRUE(IsMarkColour(picture, (graph_start + graph_end) / 2, 0));
  EXPECT_FALSE(IsMarkColour(picture, graph_start / 2, 0));

  // Another recording starts without marks, and so do the bar and the graph.
  Click(parts().btn_next);
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_name == names_[1]; }));
  EXPECT_FALSE(marks.Any());
  EXPECT_FALSE(Seek().GetMarkStart() || Seek().GetMarkEnd());
  const wxImage cleared = Rendered(Seek());
  EXPECT_FALSE(IsMarkColour(cleared, start_x, 0));
  EXPECT_FALSE(IsMarkColour(cleared, (start_x + end_x) / 2, cleared.GetHeight() - 2));
}

TEST_F(MainWindowClip, CtrlEExportsTheMarkedSpanIntoTheExportFolder) {
  AddEventCard(1);
  PlayFirstEvent();
  const std::int64_t start = PauseAt(30);
  Key('I');
  const std::int64_t end = PauseAt(75);
  Key('O');
  ASSERT_EQ(frame().GetClipMarks().Span().from_ms, start);
  ASSERT_EQ(frame().GetClipMarks().Span().to_ms, end);

  const ProgressWindowsShown shown;
  Key('E', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return shown.count == 1; }));
  ASSERT_TRUE(ExportEnds());
  const ClipResult& result = frame().GetLastClipResult();
  ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
  const fs::path clip = ExportFolder() / ClipFileName(names_[0], start, end);
  ASSERT_FALSE(result.files.empty());
  EXPECT_EQ(result.files[0], clip.string());
  const std::vector<ProbedStream> streams = Probe(clip);
  std::vector<ProbedStream> video;
  for (const ProbedStream& s : streams)
    if (s.type == "video") video.push_back(s);
  ASSERT_EQ(video.size(), 1u);
  EXPECT_NEAR(video[0].duration, (end - start) / 1000.0, kFrameSeconds);
  // The track of the same span beside it.
  for (const char* extension : {".gpx", ".csv"}) EXPECT_TRUE(fs::exists(fs::path(clip).replace_extension(extension)));
}

// I and O at one place mark no time: Ctrl+E says so and writes nothing, neither a clip of nothing nor the whole
// recording. At the very start as anywhere else.
TEST_F(MainWindowClip, MarksAtOnePlaceExportNothingAndSaySo) {
  AddEventCard(1);
  PlayFirstEvent();
  for (const int percent : {40, 0}) {
    SCOPED_TRACE(percent);
    PauseAt(percent);
    Key('I');
    Key('O');
    EXPECT_TRUE(frame().GetClipMarks().Empty());
    AnsweredDialogs dialogs(wxID_OK);
    Key('E', wxMOD_CONTROL);
    EXPECT_EQ(frame().GetClipDialog(), nullptr) << "an export started";
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0],
              "The clip's start and end marks stand at the same place. Set the end (O) after the start (I).");
    EXPECT_TRUE(ClipFilesIn(ExportFolder()).empty());
  }
}

// Answers the question for the camera's time zone with the entry `entry`.
class ZoneChoice : public wxModalDialogHook {
 public:
  explicit ZoneChoice(const wxString& entry) : entry_(entry) { Register(); }
  ~ZoneChoice() override { Unregister(); }
  int asked = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
    if (choice == nullptr || dialog->GetTitle() != kCardZoneTitle) return wxID_NONE;
    ++asked;
    const std::vector<const char*> texts(TimeZoneTexts().begin(), TimeZoneTexts().end());
    const auto at = std::find(texts.begin(), texts.end(), entry_);
    choice->SetSelection(at == texts.end() ? 0 : static_cast<int>(at - texts.begin()) + 1);
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

 private:
  wxString entry_;
};

// Ctrl+Shift+E makes an evidence package of the marked span, its snapshots at the paused moment, in the export
// folder; tarvix-verify finds it whole.
TEST_F(MainWindowClip, CtrlShiftEMakesAnEvidencePackageOfTheMarkedSpan) {
  AddEventCard(1);
  PlayFirstEvent();
  const std::int64_t start = PauseAt(20);
  Key('I');
  const std::int64_t end = PauseAt(80);
  Key('O');
  const std::int64_t moment = PauseAt(50);

  // The card has no settings file: the zone is asked for; the user picks Seoul.
  ZoneChoice choice("(GMT+09:00) Seoul");
  Key('E', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(choice.asked, 1);
  ASSERT_NE(frame().GetClipDialog(), nullptr);
  ASSERT_TRUE(ExportEnds());
  const ClipResult& result = frame().GetLastClipResult();
  ASSERT_EQ(result.outcome, ClipOutcome::kDone) << result.message;
  const fs::path package = ExportFolder() / (fs::path(ClipFileName(names_[0], start, end)).stem().string() + "_evidence");
  ASSERT_FALSE(result.files.empty());
  EXPECT_EQ(result.files[0], package.string());
  EXPECT_TRUE(fs::exists(package / "originals" / names_[0]));
  EXPECT_TRUE(fs::exists(package / "report.pdf"));
  const test::RunResult verified = test::RunProgram({test::BuildPath("tarvix-verify").string(), package.string()});
  EXPECT_EQ(verified.status, 0) << verified.out;
  // The moment of the snapshots is where playback was paused.
  std::stringstream manifest_text;
  manifest_text << std::ifstream(package / "manifest.json").rdbuf();
  const std::string manifest = manifest_text.str();
  EXPECT_NE(manifest.find("\"elapsed_ms\": " + std::to_string(moment)), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("\"source\": \"user-setting\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("\"utc_offset\": \"+09:00\""), std::string::npos) << manifest;

  // Remembered for the card: the next package asks nothing and names a folder of its own.
  Key('E', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(choice.asked, 1);
  ASSERT_TRUE(ExportEnds());
  ASSERT_EQ(frame().GetLastClipResult().outcome, ClipOutcome::kDone) << frame().GetLastClipResult().message;
  EXPECT_EQ(frame().GetLastClipResult().files[0], package.string() + "_2");
}

TEST_F(MainWindowClip, CancelInTheProgressWindowLeavesNothing) {
  // Long enough that the export still runs when Cancel is clicked.
  CopyLongRecordingCard(AddCard("LONG"));
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());

  Click(parts().btn_export_clip);
  ClipExportDialog* dialog = frame().GetClipDialog();
  ASSERT_NE(dialog, nullptr);
  // The window follows the export before it is cancelled.
  ASSERT_TRUE(PumpUntil([&] { return dialog->GetPercent() > 0; }, 20000));
  EXPECT_TRUE(dialog->GetStatusText().Contains("%")) << dialog->GetStatusText();
  // Without marks the clip runs to the end: the window names the file being written, end and all.
  const wxString stem = frame().GetCurrentName().BeforeLast('.');
  EXPECT_TRUE(dialog->GetFileName().StartsWith(stem + "_0m00s-")) << dialog->GetFileName();
  EXPECT_FALSE(dialog->GetFileName().EndsWith("-0m00s.mp4")) << dialog->GetFileName();
  Click(dialog->GetButton());
  ASSERT_TRUE(ExportEnds());
  EXPECT_EQ(frame().GetLastClipResult().outcome, ClipOutcome::kCancelled);
  EXPECT_TRUE(ClipFilesIn(ExportFolder()).empty());
}

TEST_F(MainWindowClip, AFailedExportShowsTheExportsMessageAndLeavesNothing) {
  AddEventCard(1);
  PlayFirstEvent();
  // The recording goes from the card while it plays: the export cannot read it.
  const std::string path = frame().GetCurrentPath().utf8_string();
  ASSERT_TRUE(fs::remove(path));
  ClipRequest request;
  request.input_path = path;
  request.output_folder = made_.path().string();
  const std::atomic<bool> cancel{false};
  const ClipResult expected = ExportClip(request, nullptr, cancel);
  ASSERT_EQ(expected.outcome, ClipOutcome::kFailed);

  Key('E', wxMOD_CONTROL);
  ClipExportDialog* dialog = frame().GetClipDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsShowingFailure(); }, 20000));
  wxString shown = dialog->GetStatusText();
  shown.Replace("\n", " ");  // wrapped to the window
  EXPECT_EQ(shown.utf8_string(), expected.message);
  EXPECT_TRUE(dialog->IsShown());
  // The window stays until the user closes it.
  PumpUntil([] { return false; }, 300);
  ASSERT_EQ(frame().GetClipDialog(), dialog);
  Click(dialog->GetButton());
  ASSERT_TRUE(ExportEnds(5000));
  EXPECT_EQ(frame().GetLastClipResult().outcome, ClipOutcome::kFailed);
  EXPECT_TRUE(ClipFilesIn(ExportFolder()).empty());
}

}  // namespace
}  // namespace tarvix::test
