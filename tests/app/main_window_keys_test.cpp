// The main window's keys pressed through the X server (XTest) while the recording list or a slider has the focus:
// each key's effect on what the window shows, and the buttons' tooltips naming their keys.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/key_list_part.h"
#include "app/main_window_controls.h"
#include "app/main_window_keys.h"
#include "app/panes_part.h"
#include "app/playback_window_fixture.h"
#include "app/saving_part.h"
#include "map/map_settings.h"
#include "playback/png_text.h"
#include "playback/viewer.h"
#include "playback/vlc_wrapper.h"
#include "settings/view_settings.h"
#include "skin/skin_list_ctrl.h"
#include "support/modal_dialogs.h"
#include "support/recorded_frames.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 50;  // long enough for the 30 s seeks both ways

class MainWindowKeys : public MainWindowPlayback {
 protected:
  // A card of two recordings, the older one of kSeconds, which the event list opens first.
  void StartOnLongRecordings() {
    const std::string card = AddCard("LONG");
    fs::create_directories(card + "/Event");
    // The shared test video is three seconds long: the long recording gets a video of its own.
    const fs::path long_video = made_.path() / "long-video.ts";
    const RunResult video = MakeVideo(long_video, kSeconds, "LONG");
    ASSERT_EQ(video.status, 0) << video.err;
    for (int i = 0; i < 2; ++i) {
      const std::string name = "Event_15_05_21_13_0" + std::to_string(i) + "_00.ts";
      const fs::path made =
          MakeTestRecording(made_, name, i == 0 ? std::vector<std::string>{"--video", long_video.string(), "--seed", "1"}
                 : std::vector<std::string>{"--seed", "2"});
      fs::copy_file(made, card + "/Event/" + name);
      names_.push_back(name);
    }
    Start();
    Click(parts().btn_event);
    ASSERT_TRUE(BothPlaying());
    ASSERT_EQ(frame().ShownState().current_name, names_[0]);
    ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.duration_ms > (kSeconds - 1) * 1000; }))
        << frame().ShownState().duration_ms;
  }

  // A key pressed and let go through the X server, then the window's reaction.
  void Press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keyboard;
    keyboard.Char(key, modifiers);
    PumpUntil([] { return false; }, 100);
  }

  // Where the viewer put both paused players, in milliseconds of the players' length.
  int PlacedMs() {
    return static_cast<int>(std::lround(frame().ShownState().position * static_cast<double>(player(0).GetLength())));
  }
};

struct KeyCase {
  const char* what;
  int key;
  int modifiers;
  std::function<bool()> done;
};

TEST_F(MainWindowKeys, EachKeyDoesItsCommandWithTheFocusOnTheListOrOnASlider) {
  StartOnLongRecordings();
  AnsweredDialogs dialogs;
  bool close_asked = false;
  // Closing is refused here, so that the window stays for the rest of the test.
  frame().Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    close_asked = true;
    event.Veto();
  });
  const fs::path captures = frame().Saving().GetCaptureFolder(), exports = frame().Saving().GetExportFolder();
  const auto files_in = [](const fs::path& folder) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) count += entry.is_regular_file() ? 1 : 0;
    return count;
  };
  // Seeks count from where the players stood before the key; the place is a frame's time.
  int before_ms = 0;
  const auto moved_by = [&](int delta_ms) { return std::abs(PlacedMs() - (before_ms + delta_ms)) <= 300; };
  const auto near_ms = [&](int want) { return std::abs(PlacedMs() - want) <= 300; };
  const ViewerState& shown = frame().ShownState();
  const int captured = files_in(captures), exported = files_in(exports);

  const std::vector<KeyCase> cases = {
      {"Space pauses", ' ', wxMOD_NONE, [&] { return shown.front_state == kStatePaused; }},
      {"Right: 5 s on", WXK_RIGHT, wxMOD_NONE, [&] { return shown.placed && moved_by(5000); }},
      {"Shift+Right: 30 s on", WXK_RIGHT, wxMOD_SHIFT, [&] { return moved_by(30000); }},
      {"Shift+Left: 30 s back", WXK_LEFT, wxMOD_SHIFT, [&] { return moved_by(-30000); }},
      {"Left: 5 s back", WXK_LEFT, wxMOD_NONE, [&] { return moved_by(-5000); }},
      {"Home: the start", WXK_HOME, wxMOD_NONE, [&] { return near_ms(0); }},
      {"'.': a frame on, paused", '.', wxMOD_NONE,
       [&] { return PlacedMs() > 0 && PlacedMs() < 200 && shown.front_state == kStatePaused; }},
      {"',': back to the start", ',', wxMOD_NONE, [&] { return near_ms(0) && shown.front_state == kStatePaused; }},
      {"Space plays on", ' ', wxMOD_NONE, [&] { return shown.front_state == kStatePlaying; }},
      {"'+': faster", '+', wxMOD_NONE, [&] { return shown.rate == 1.5f; }},
      {"'-': slower", '-', wxMOD_NONE, [&] { return shown.rate == 1.0f; }},
      {"M mutes", 'M', wxMOD_NONE, [&] { return shown.muted; }},
      {"M sounds again", 'M', wxMOD_NONE, [&] { return !shown.muted; }},
      {"Tab changes the view", WXK_TAB, wxMOD_NONE, [&] { return frame().Panes().IsViewSwapped(); }},
      {"Tab changes it back", WXK_TAB, wxMOD_NONE, [&] { return !frame().Panes().IsViewSwapped(); }},
      {"F enlarges a pane", 'F', wxMOD_NONE, [&] { return frame().Panes().IsPaneEnlarged(); }},
      {"Enter restores it", WXK_RETURN, wxMOD_NONE, [&] { return !frame().Panes().IsPaneEnlarged(); }},
      {"S takes snapshots", 'S', wxMOD_NONE, [&] { return files_in(captures) == captured + 2; }},
      {"E exports", 'E', wxMOD_NONE, [&] { return files_in(exports) > exported; }},
      {"R mirrors the rear camera", 'R', wxMOD_NONE, [&] { return shown.rear_mirrored; }},
      {"R shows it as it is", 'R', wxMOD_NONE, [&] { return !shown.rear_mirrored; }},
            // Two recordings: the next and the one before are the other one, the list wrapping around.
      {"Page Down: the next recording", WXK_PAGEDOWN, wxMOD_NONE, [&] { return shown.current_name == names_[1]; }},
      {"Page Up: the one before", WXK_PAGEUP, wxMOD_NONE, [&] { return shown.current_name == names_[0]; }},
      {"Ctrl+O opens a file", 'O', wxMOD_CONTROL,
       [&] { return !dialogs.titles.empty(); }},
      {"F1 lists the keys", WXK_F1, wxMOD_NONE, [&] { return frame().KeyList().IsShown(); }},
      {"Escape hides the list", WXK_ESCAPE, wxMOD_NONE, [&] { return !frame().KeyList().IsShown(); }},
      {"F1 lists the keys again", WXK_F1, wxMOD_NONE, [&] { return frame().KeyList().IsShown(); }},
      {"F1 hides the list", WXK_F1, wxMOD_NONE, [&] { return !frame().KeyList().IsShown(); }},
      {"? lists the keys", '/', wxMOD_SHIFT, [&] { return frame().KeyList().IsShown(); }},
      {"? hides the list", '/', wxMOD_SHIFT, [&] { return !frame().KeyList().IsShown(); }},
      {"Ctrl+Q quits", 'Q', wxMOD_CONTROL, [&] { return close_asked; }},
  };
  wxWindow* const focused[] = {parts().img_list_listctrl, parts().sln_volume};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const KeyCase& c = cases[i];
    wxWindow* focus = focused[i % 2];
    focus->SetFocus();
    PumpUntil([&] { return wxWindow::FindFocus() == focus; }, 1000);
    ASSERT_EQ(wxWindow::FindFocus(), focus) << c.what;
    // A seek counts from where the viewer stands: its place, else the front player's time, which the shown
    // position follows only at the player's next time report (on a busy machine the pause came after it).
    before_ms = shown.placed ? PlacedMs() : static_cast<int>(std::max<std::int64_t>(0, player(0).GetTime()));
    Press(c.key, c.modifiers);
    EXPECT_TRUE(PumpUntil(c.done, 15000)) << c.what << " (focus on " << (i % 2 ? "the volume slider" : "the list")
                                          << ")" << ", placed at " << PlacedMs() << " ms from " << before_ms;
  }
  EXPECT_EQ(dialogs.titles.size(), 1u) << "only the open-file dialog";
}

// The playback panel tells when the picture shown was taken: the start time in the recording's name plus the time
// played, following seeks and playback.
TEST_F(MainWindowKeys, TheRealTimeTextFollowsSeeksAndPlayback) {
  StartOnLongRecordings();
  const auto shows = [&](const char* text) {
    return PumpUntil([&] { return parts().btxt_real_time->GetLabel() == text; }, 10000);
  };
  Press(' ');
  ASSERT_TRUE(BothIn(kStatePaused));
  Press(WXK_HOME);
  EXPECT_TRUE(shows("2015-05-21 13:00:00")) << parts().btxt_real_time->GetLabel();
  Press(WXK_RIGHT, wxMOD_SHIFT);
  EXPECT_TRUE(shows("2015-05-21 13:00:30")) << parts().btxt_real_time->GetLabel();
  Press(WXK_RIGHT);
  EXPECT_TRUE(shows("2015-05-21 13:00:35")) << parts().btxt_real_time->GetLabel();

  // Snapshots carry that moment, the recording and the position shown as text notes. The media library shows the
  // picture a paused seek landed on only with the next frame step: one step, and the snapshots once it is taken.
  Press('.');
  const auto stepping = [&](int channel) {
    return dynamic_cast<VLCWrapper&>(static_cast<PairedPlayer&>(player(channel)).Shown()).HasPendingFrameSteps();
  };
  ASSERT_TRUE(PumpUntil([&] { return PlacedMs() > 35000 && !stepping(0) && !stepping(1); }, 10000)) << PlacedMs();
  EXPECT_TRUE(shows("2015-05-21 13:00:35")) << "a frame on: " << parts().btxt_real_time->GetLabel();
  ASSERT_TRUE(PumpUntil([&] { return frame().ShownState().has_fix; }));
  const std::vector<std::string> shots = frame().Saving().CaptureSnapshots();
  ASSERT_EQ(shots.size(), 2u);
  // (The UTC notes depend on the card's zone and are tested with the notes themselves.)
  const PngTexts want = {{"Creation Time", "2015-05-21 13:00:35"},
                         {"Camera Time", "2015-05-21T13:00:35"},
                         {"Source", names_[0]},
                         {"Latitude", Label(parts().btxt_gpslat)},
                         {"Longitude", Label(parts().btxt_gpslon)},
                         {"Location", ""},
                         {"Speed (km/h)", std::to_string(std::stoi(Label(parts().btxt_gpsspeed)))}};
  for (const std::string& shot : shots) {
    PngTexts notes;
    for (auto& note : ReadPngTexts(shot))
      if (note.first != "UTC Time" && note.first != "UTC Offset") notes.push_back(note);
    ASSERT_EQ(notes.size(), want.size()) << shot;
    notes[1].second.resize(19);  // the milliseconds are where the frame step landed
    notes[5].second.clear();
    EXPECT_EQ(notes, want) << shot;
  }
  Press(' ');
  EXPECT_TRUE(shows("2015-05-21 13:00:37")) << "playing on: " << parts().btxt_real_time->GetLabel();
}

// The rear camera is shown as the user last chose, mirrored in its snapshots too, and the choice made with R is
// kept for the next run beside the other settings.
TEST_F(MainWindowKeys, TheMirroredRearCameraIsRememberedFromRunToRun) {
  const std::string settings = (desktop_.path() / "config" / "tarvix" / "settings").string();
  ASSERT_TRUE(RememberRearMirrored(true, settings));
  const std::string card = AddEventCard(1);
  Start();
  AnsweredDialogs dialogs;
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(frame().ShownState().rear_mirrored);

  // Paused once the rear camera has shown pictures for a while.
  ASSERT_TRUE(PumpUntil([&] { return player(1).GetTime() >= 1000; }, 10000));
  Press(' ');
  ASSERT_TRUE(BothIn(kStatePaused));
  const std::vector<std::string> shots = frame().Saving().CaptureSnapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(dialogs.titles.empty()) << "no message about a snapshot that failed";
  const RecordedFrames rear(card + "/Event/" + names_[0], 1, 320, 180);
  const RecordedFrames::Match as_mirrored = rear.Identify(shots[1], true), as_is = rear.Identify(shots[1]);
  ASSERT_GE(as_mirrored.index, 0) << shots[1];
  // The burnt-in counter and label make a picture and its mirror image differ clearly.
  EXPECT_LT(as_mirrored.distance * 2, as_is.distance) << "mirrored " << as_mirrored.distance << ", as is "
                                                      << as_is.distance;

  Press('R');
  EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return !s.rear_mirrored; }));
  EXPECT_FALSE(ReadRearMirrored(settings));
  UserSettings after(settings);
  ASSERT_TRUE(after.Load());
  EXPECT_TRUE(after.Get(kMapTilesSetting).has_value()) << "the other settings stay";
  Press('R');
  EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return s.rear_mirrored; }));
  EXPECT_TRUE(ReadRearMirrored(settings));
}

// R while playing makes the rear player anew; afterwards both cameras show one moment, as the burnt-in frame
// counters of the two pictures tell, paused and in the snapshots taken then.
TEST_F(MainWindowKeys, AfterMirroringTheRearCameraBothCamerasShowTheSameMoment) {
  StartOnLongRecordings();
  const std::string recording = frame().ShownState().current_path;
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetTime() >= 2000; }, 15000));
  const std::int64_t mirrored_at = player(0).GetTime();
  Press('R');
  ASSERT_TRUE(WaitForShownState([](const ViewerState& s) { return s.rear_mirrored; }));
  ASSERT_TRUE(PumpUntil(
      [&] { return player(1).GetState() == kStatePlaying && player(0).GetTime() > mirrored_at + 2500; }, 15000));
  // What each camera shows while both play: the rear's picture taken between two of the front's. Asked of the
  // players themselves, this holds however busy the machine; two players paused one after the other stand apart by
  // the time each took to act on its pause, which says nothing of their step.
  const TempDir shots;
  const fs::path first = shots.path() / "front-1.png", rear_shot = shots.path() / "rear.png",
                 second = shots.path() / "front-2.png";
  ASSERT_TRUE(PumpUntil([&] {
    return player(0).TakeSnapshot(first.string()) && player(1).TakeSnapshot(rear_shot.string()) &&
           player(0).TakeSnapshot(second.string());
  }, 15000));
  const RecordedFrames front(recording, 0, 160, 90), rear(recording, 1, 160, 90);
  const int before = front.Identify(first).index, after = front.Identify(second).index;
  const int rear_shown = rear.Identify(rear_shot, true).index;
  ASSERT_GE(before, 0);
  ASSERT_GE(rear_shown, 0);
  ASSERT_GE(after, before);
  // The two players run on clocks of their own: on a loaded machine they stand up to three pictures apart (a rear
  // player started alone stood ten or more apart).
  EXPECT_GE(rear_shown, before - 3) << "front pictures " << before << " to " << after << ", rear picture " << rear_shown;
  EXPECT_LE(rear_shown, after + 3) << "front pictures " << before << " to " << after << ", rear picture " << rear_shown;
}

// S right after R: the rear player made anew (and, playing, the front one too) has no picture yet, and paused it is
// still on its way to the place. The snapshots wait for the pictures, so both cameras are saved with no message,
// playing and paused, the rear one as now shown. (Paused, the rear one at times lands about a key frame before the
// front one: 2 runs of 6; not checked here. And paused, about one run in eight still ends with a player that gives no
// picture: a fault of the paused mirror left open, which this test shows.)
TEST_F(MainWindowKeys, ASnapshotRightAfterMirroringTheRearCameraSavesBothCameras) {
  StartOnLongRecordings();
  AnsweredDialogs dialogs;
  const std::string recording = frame().ShownState().current_path;
  const fs::path captures = frame().Saving().GetCaptureFolder();
  const auto pictures = [&] {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(captures, error))
      if (entry.is_regular_file()) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  };
  const RecordedFrames front(recording, 0, 160, 90), rear(recording, 1, 160, 90);
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetTime() >= 2000; }, 15000));
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    if (paused) {
      Type(' ');
      ASSERT_TRUE(BothIn(kStatePaused));
    }
    const std::size_t before = pictures().size();
    const bool mirrored = !frame().ShownState().rear_mirrored;
    Type('R');
    Type('S');
    ASSERT_TRUE(PumpUntil([&] { return pictures().size() == before + 2; }, 15000))
        << pictures().size() - before << " saved; " << (dialogs.texts.empty() ? wxString("no message") : dialogs.texts.front());
    EXPECT_TRUE(dialogs.texts.empty()) << dialogs.texts.front();
    dialogs.texts.clear();
    // Numbered in the order taken: the front camera first.
    const std::vector<fs::path> saved = pictures();
    const int front_shown = front.Identify(saved[before]).index;
    const RecordedFrames::Match as_shown = rear.Identify(saved[before + 1], mirrored),
                                other_way = rear.Identify(saved[before + 1], !mirrored);
    std::printf("%s: front picture %d, rear picture %d\n", paused ? "paused" : "playing", front_shown, as_shown.index);
    EXPECT_GE(front_shown, 0);
    ASSERT_GE(as_shown.index, 0);
    // The burnt-in counter and label make a picture and its mirror image differ clearly.
    EXPECT_LT(as_shown.distance * 2, other_way.distance) << "as shown " << as_shown.distance << ", the other way "
                                                         << other_way.distance;
  }
}

// Every button of the main window says what it does, and its keys where it has any.
TEST_F(MainWindowKeys, EveryButtonHasATooltipWithItsKeys) {
  Start();
  for (const ControlRow& row : MainWindowRows()) {
    if (row.kind != ControlKind::kButton) continue;
    wxWindow* button = ControlOf(parts(), row);
    ASSERT_NE(button, nullptr) << row.skin_name;
    const wxString tip = button->GetToolTipText();
    EXPECT_FALSE(tip.empty()) << row.skin_name;
    const std::string keys = KeysOf(row.command);
    if (!keys.empty()) {
      EXPECT_NE(tip.Find(wxString::FromUTF8(keys)), wxNOT_FOUND) << row.skin_name << ": " << tip;
    }
  }
  EXPECT_EQ(parts().btn_play->GetToolTipText(), "Play or pause (Space)");
  EXPECT_EQ(parts().btn_capture->GetToolTipText(), "Snapshot of both cameras (S)");
}

}  // namespace
}  // namespace tarvix::test
