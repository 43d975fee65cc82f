// Playback in the main window as the user meets it: both players driven by the playback buttons and sliders, the
// time texts, loading bar, position, speed and G-sensor texts following the recording's ground truth, the G-sensor
// graph on screen, and a list that plays on from one recording to the next. Real players on real recordings.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/clip_marks.h"
#include "app/gsensor_graph_view.h"
#include "app/playback_window_fixture.h"
#include "recording_kit/ground_truth.h"
#include "skin/screen_pixels.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_slider.h"
#include "support/fake_screensaver.h"
#include "support/gui_helpers.h"
#include "telemetry/gsensor_graph.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

// While a recording plays, every text shows one sample of the recording's ground truth, the sample of the playback
// position; the samples advance with the time texts and the loading bar, in km/h and then in mph.
TEST_F(MainWindowPlayback, TimeLoadingBarAndTelemetryTextsFollowThePlayingSample) {
  AddEventCard(1);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  const kit::GroundTruth& truth = truths_[0];
  ASSERT_GT(truth.samples.size(), 20u);
  const std::size_t n = truth.samples.size();

  std::vector<std::size_t> rows;
  int unmatched = 0, highest_bar = 0, latest_seconds = 0;
  SpeedUnit unit = SpeedUnit::kKmh;
  int toggled_at = -1;
  bool started = false;
  ASSERT_TRUE(PumpUntil([&] { return frame().ShownState().telemetry_status == TelemetryStatus::kLoaded; }));
  const int duration_ms = frame().ShownState().duration_ms;
  ASSERT_GT(duration_ms, 2000);
  char total[16];
  std::snprintf(total, sizeof total, "/%02d:%02d", duration_ms / 60000 % 60, duration_ms / 1000 % 60);
  // Until shortly before the end, where the list (of this one recording) would start it again.
  for (int step = 0; highest_bar < 80 && step < 500; ++step) {
    PumpUntil([] { return false; }, 20);
    if (step == 60) {
      Click(parts().btn_speed);
      unit = SpeedUnit::kMph;
      toggled_at = step;
      EXPECT_TRUE(parts().img_gpsmph->IsShown());
      EXPECT_FALSE(parts().img_gpskm->IsShown());
    }
    const std::optional<std::size_t> position_row = ShownPositionRow(truth, unit);
    const std::optional<std::size_t> gsensor_row = ShownGSensorRow(truth);
    // The G-sensor texts show the reset values until the first sample of playback arrives.
    if (!started && !gsensor_row) continue;
    started = true;
    // Right after the switch, the speed shows in km/h until the next position arrives.
    if (!position_row && !(toggled_at >= 0 && step - toggled_at < 20 && ShownPositionRow(truth, SpeedUnit::kKmh))) {
      ++unmatched;
      ADD_FAILURE() << "position texts " << Label(parts().btxt_gpslat) << " " << Label(parts().btxt_gpslon) << " "
                    << Label(parts().btxt_gpsspeed) << " are no sample of the recording";
    }
    if (!gsensor_row) {
      ++unmatched;
      ADD_FAILURE() << "G-sensor texts " << Label(parts().btxt_gsensor_x) << " " << Label(parts().btxt_gsensor_y)
                    << " " << Label(parts().btxt_gsensor_z) << " are no sample of the recording";
    }
    if (unmatched > 3) break;
    if (!position_row || !gsensor_row) continue;
    // Position and G-sensor texts come from one sample (the display may be between the two events of a step).
    EXPECT_LE(*position_row > *gsensor_row ? *position_row - *gsensor_row : *gsensor_row - *position_row, 1u);
    rows.push_back(*gsensor_row);
    // The time texts tell the same position as the sample.
    EXPECT_EQ(Label(parts().btxt_tot_hour), total);
    const int seconds = SecondsOf(Label(parts().btxt_play_hour));
    EXPECT_GE(seconds, latest_seconds);
    latest_seconds = seconds;
    const double sample_seconds = duration_ms / 1000.0 * static_cast<double>(*gsensor_row) / static_cast<double>(n);
    EXPECT_NEAR(seconds, sample_seconds, 1.0) << "sample " << *gsensor_row;
    const int bar = parts().sln_main_loading->GetValue();
    EXPECT_NEAR(bar, 100.0 * static_cast<double>(*gsensor_row) / static_cast<double>(n), 8.0);
    highest_bar = std::max(highest_bar, bar);
  }
  ASSERT_GT(rows.size(), 10u);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  EXPECT_GE(rows.back() - rows.front(), n / 2) << "the samples follow playback";
  EXPECT_GE(highest_bar, 50);
  EXPECT_GE(latest_seconds, 2);
}

// The G-sensor graph of the whole recording on screen: three lines in their colours through the points of the
// ground truth, and the marker at the sample shown; a repaint of the window keeps it.
TEST_F(MainWindowPlayback, TheGraphShowsTheRecordingsLinesAndTheMarkerAtTheShownSample) {
  AddEventCard(1);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  PumpUntil([&] { return parts().sln_main_loading->GetValue() >= 30; }, 5000);
  Click(parts().btn_pause);
  ASSERT_TRUE(BothIn(kStatePaused));
  // The window has shown the paused state with the recording's samples.
  ASSERT_TRUE(WaitForShownState([](const ViewerState& state) {
    return state.front_state == kStatePaused && state.gsensor_shown == GSensorShown::kSample;
  }));

  const kit::GroundTruth& truth = truths_[0];
  const std::optional<std::size_t> row = ShownGSensorRow(truth);
  ASSERT_TRUE(row);
  EXPECT_FALSE(parts().gsensor_bk->GetRect().Intersects(wxRect(wxPoint(0, 0), frame().GetSize())));
  EXPECT_TRUE(parts().videoplayer0->IsShown());
  std::vector<GSensorRecord> samples;
  for (const TelemetryPacket& packet : truth.samples) samples.push_back(packet.gsensor);
  const std::optional<GSensorGraph> graph = GSensorGraphGeometry(samples, static_cast<std::int32_t>(*row), false);
  ASSERT_TRUE(graph);

  const wxColour line_colours[3] = {wxColour(230, 0, 0), wxColour(0, 140, 0), wxColour(0, 150, 220)};
  const auto check_graph = [&] {
    const wxPoint origin(GSensorGraphView::kLeft, GSensorGraphView::kTop);
    for (int axis = 0; axis < 3; ++axis) {
      int checked = 0;
      for (std::size_t j = 1; j < graph->lines[axis].size(); j += 3) {
        const GraphPoint point = graph->lines[axis][j];
        if (std::abs(point.x - graph->marker_x) < 4) continue;
        EXPECT_EQ(WindowPixel(frame(), origin + wxPoint(point.x, point.y)), line_colours[axis])
            << "axis " << axis << " sample " << j - 1;
        ++checked;
      }
      EXPECT_GT(checked, 5);
    }
    bool marker = false;
    for (int dx = -1; dx <= 1; ++dx)
      marker = marker || WindowPixel(frame(), origin + wxPoint(graph->marker_x + dx, 90)) == wxColour(200, 220, 200);
    EXPECT_TRUE(marker) << "marker at x " << graph->marker_x;
    const int empty_x = graph->marker_x > 275 ? 100 : 450;
    EXPECT_EQ(WindowPixel(frame(), origin + wxPoint(empty_x, 90)), wxColour(32, 32, 32));
  };
  check_graph();
  frame().Refresh();
  PumpUntil([] { return false; }, 300);
  check_graph();
}

// The playback buttons and sliders act on both players (the volume on player 0, which has the sound).
TEST_F(MainWindowPlayback, MuteVolumeRateSeekPauseAndStopActOnThePlayers) {
  AddEventCard(1);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  MainWindowParts& p = parts();

  // The volume exists once player 0's sound output is open. The recording is short: most of this happens paused.
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetVolume() >= 0; }));
  Click(p.btn_pause);
  ASSERT_TRUE(BothIn(kStatePaused));
  // Rates 0.5, 1.0, 1.5 and 2.0 for both.
  const std::pair<wxSkinButton*, float> rates[] = {{p.btn_3x, 1.5f}, {p.btn_1x, 0.5f}, {p.btn_4x, 2.0f},
                                                   {p.btn_2x, 1.0f}};
  for (const auto& [button, rate] : rates) {
    Click(button);
    EXPECT_FLOAT_EQ(player(0).GetRate(), rate);
    EXPECT_FLOAT_EQ(player(1).GetRate(), rate);
  }

  // Mute keeps the volume to come back to; moving the volume slider ends muting.
  MoveSlider(p.sln_volume, 70);
  EXPECT_EQ(player(0).GetVolume(), 70);
  Click(p.btn_volume);
  EXPECT_FALSE(p.btn_volume->IsShown());
  EXPECT_TRUE(p.btn_volume_mute->IsShown());
  EXPECT_EQ(p.sln_volume->GetValue(), 0);
  EXPECT_EQ(player(0).GetVolume(), 0);
  Click(p.btn_volume_mute);
  EXPECT_TRUE(p.btn_volume->IsShown());
  EXPECT_FALSE(p.btn_volume_mute->IsShown());
  EXPECT_EQ(p.sln_volume->GetValue(), 70);
  EXPECT_EQ(player(0).GetVolume(), 70);
  Click(p.btn_volume);
  MoveSlider(p.sln_volume, 40);
  EXPECT_TRUE(p.btn_volume->IsShown());
  EXPECT_FALSE(p.btn_volume_mute->IsShown());
  EXPECT_EQ(player(0).GetVolume(), 40);
  Click(p.btn_volume);
  Click(p.btn_volume_mute);
  EXPECT_EQ(p.sln_volume->GetValue(), 40);
  EXPECT_EQ(player(0).GetVolume(), 40);

  // Pausing holds both players, every time (player 1's time changes must not start player 0 again).
  for (int round = 0; round < 3; ++round) {
    Click(p.btn_play);
    ASSERT_TRUE(BothIn(kStatePlaying));
    PumpUntil([] { return false; }, 100 + 60 * round);
    Click(p.btn_pause);
    ASSERT_TRUE(BothIn(kStatePaused));
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(player(0).GetState(), kStatePaused) << "round " << round;
    EXPECT_EQ(player(1).GetState(), kStatePaused) << "round " << round;
  }

  // Seeking moves both players to the slider's place.
  MoveSlider(p.sln_main_loading, 70);
  EXPECT_TRUE(PumpUntil([&] {
    return std::abs(player(0).GetPosition() - 0.7f) < 0.08f && std::abs(player(1).GetPosition() - 0.7f) < 0.08f;
  })) << player(0).GetPosition() << " " << player(1).GetPosition();
  Click(p.btn_play);
  EXPECT_TRUE(BothPlaying());

  // Stop hides the panes; play starts the recording again from its beginning.
  Click(p.btn_stop);
  EXPECT_TRUE(BothIn(kStateStopped));
  EXPECT_FALSE(p.videoplayer0->IsShown());
  EXPECT_FALSE(p.videoplayer1->IsShown());
  ASSERT_TRUE(WaitForShownState([](const ViewerState& state) { return state.front_state == kStateStopped; }));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(player(0).GetState(), kStateStopped);  // nothing reported before the stop starts it again
  EXPECT_EQ(Label(p.btxt_play_hour), "00:00");
  EXPECT_EQ(p.sln_main_loading->GetValue(), 0);
  Click(p.btn_play);
  EXPECT_TRUE(BothPlaying());
  EXPECT_TRUE(p.videoplayer0->IsShown());
  EXPECT_EQ(frame().GetCurrentName(), names_[0]);
}

// Whether the graph's area says that the telemetry is being read: the notice's light letters on the graph's dark
// ground, the graph's background picture out of sight.
bool GraphAreaSaysReading(wxWindow& frame, const wxRect& window_area, const wxWindow& background) {
  if (background.GetRect().Intersects(window_area)) return false;
  const wxPoint origin(GSensorGraphView::kLeft, GSensorGraphView::kTop);
  int letters = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 300; x < kGSensorGraphWidth; ++x)
      if (const wxColour c = WindowPixel(frame, origin + wxPoint(x, y)); c.Green() > 120 && c.Red() > 100) ++letters;
  return letters > 10;
}

// Opening never waits for a recording's telemetry: a recording whose read takes minutes (made so by a hole that
// makes it a terabyte long) plays at once, and stopping it, stepping on to the next one or closing the window does
// not wait for the read either; what the slow read would have shown never arrives. Meanwhile the graph's area says
// that the telemetry is being read.
TEST_F(MainWindowPlayback, ASlowTelemetryReadHoldsUpNothingAndItsResultIsDropped) {
  const std::string card = AddEventCard(2);
  fs::resize_file(fs::path(card) / "Event" / names_[0], std::uintmax_t{1} << 40);
  Start();
  const wxPoint background_place = parts().gsensor_bk->GetPosition();  // where the skin put the graph's background
  const auto seconds_of = [](const auto& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  EXPECT_LT(seconds_of([&] { Click(parts().btn_event); }), 5.0);
  ASSERT_TRUE(BothPlaying());
  EXPECT_EQ(frame().ShownState().telemetry_status, TelemetryStatus::kLoading);
  EXPECT_EQ(Label(parts().btxt_gsensor_x), "X:   0") << "nothing of another recording on screen meanwhile";
  const wxRect window_area(wxPoint(0, 0), frame().GetSize());
  EXPECT_TRUE(PumpUntil([&] { return GraphAreaSaysReading(frame(), window_area, *parts().gsensor_bk); }))
      << "no word of the read in the graph's place";
  EXPECT_LT(seconds_of([&] { Click(parts().btn_stop); }), 5.0);
  // Stopped, nothing is being read for the screen: the background comes back to its place.
  EXPECT_TRUE(PumpUntil([&] { return parts().gsensor_bk->GetPosition() == background_place; }));
  ASSERT_TRUE(BothIn(kStateStopped));

  // Next while the read runs: the second recording's samples show, never the first one's.
  Click(parts().btn_play);
  ASSERT_TRUE(BothPlaying());
  EXPECT_LT(seconds_of([&] { Click(parts().btn_next); }), 5.0);
  EXPECT_EQ(frame().GetCurrentName(), names_[1]);
  ASSERT_TRUE(PumpUntil([&] { return ShownGSensorRow(truths_[1]).has_value(); }, 10000));
  EXPECT_TRUE(ShownPositionRow(truths_[1], SpeedUnit::kKmh).has_value());

  // Closing while a read runs.
  Click(parts().btn_re);
  ASSERT_TRUE(BothPlaying());
  ASSERT_EQ(frame().ShownState().telemetry_status, TelemetryStatus::kLoading);
  EXPECT_TRUE(PumpUntil([&] { return GraphAreaSaysReading(frame(), window_area, *parts().gsensor_bk); }))
      << "the second recording's graph stayed";
  EXPECT_LT(seconds_of([&] { TearDown(); }), 5.0);
}

// The desktop's screensaver stays away while a recording plays, and only then.
TEST_F(MainWindowPlayback, TheScreensaverIsHeldOffWhilePlayingOnly) {
  FakeScreenSaver service;
  if (!service.Ready()) GTEST_SKIP() << "no session bus (run the window tests inside dbus-run-session)";
  AddEventCard(1);
  Start();
  EXPECT_EQ(service.Held(), 0);
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  EXPECT_TRUE(PumpUntil([&] { return service.Held() == 1; }));
  Click(parts().btn_pause);
  ASSERT_TRUE(BothIn(kStatePaused));
  EXPECT_TRUE(PumpUntil([&] { return service.Held() == 0; })) << "paused";
  Click(parts().btn_play);
  EXPECT_TRUE(PumpUntil([&] { return service.Held() == 1; }));
  Click(parts().btn_stop);
  EXPECT_TRUE(PumpUntil([&] { return service.Held() == 0; })) << "stopped";
}

// Before any recording is open the commands find nothing to act on.
TEST_F(MainWindowPlayback, CommandsWithNoRecordingOpenDoNothing) {
  AddCard("EMPTY");
  Start();
  MainWindowParts& p = parts();
  const std::string played = Label(p.btxt_play_hour), total = Label(p.btxt_tot_hour);
  for (wxSkinButton* button : {p.btn_play, p.btn_pause, p.btn_stop, p.btn_next, p.btn_re, p.btn_4x})
    Click(button);
  MoveSlider(p.sln_main_loading, 50);
  PumpUntil([] { return false; }, 300);
  for (int channel : {0, 1}) {
    EXPECT_NE(player(channel).GetState(), kStatePlaying);
    EXPECT_NE(player(channel).GetState(), kStatePaused);
    EXPECT_FLOAT_EQ(player(channel).GetRate(), 1.0f);
  }
  EXPECT_TRUE(frame().GetCurrentName().empty());
  EXPECT_EQ(Label(p.btxt_play_hour), played);
  EXPECT_EQ(Label(p.btxt_tot_hour), total);
  // Nor do the clip's: no marks, no export.
  for (wxSkinButton* button : {p.btn_mark_in, p.btn_mark_out, p.btn_export_clip}) Click(button);
  EXPECT_FALSE(frame().GetClipMarks().Any());
  EXPECT_EQ(frame().GetClipDialog(), nullptr);
  // The loading bar fills the room between the play button and the clip's mark buttons whenever the window is
  // laid out.
  const wxRect bar = p.sln_main_loading->GetRect();
  p.btn_mark_in->Move(600, p.btn_mark_in->GetPosition().y);
  frame().SendSizeEvent();
  Pump();
  const int room = 600 - (p.btn_play->GetPosition().x + p.btn_play->GetSize().x) - 35;
  EXPECT_EQ(p.sln_main_loading->GetRect(), wxRect(bar.x, bar.y, room, bar.height));
  p.btn_mark_in->Move(p.btn_play->GetPosition().x, p.btn_mark_in->GetPosition().y);  // no room: the bar keeps its width
  frame().SendSizeEvent();
  Pump();
  EXPECT_EQ(p.sln_main_loading->GetSize().x, room);

  // Mute and the unit still switch their buttons and pictures.
  Click(p.btn_volume);
  EXPECT_TRUE(p.btn_volume_mute->IsShown());
  Click(p.btn_volume_mute);
  EXPECT_TRUE(p.btn_volume->IsShown());
  Click(p.btn_speed);
  EXPECT_TRUE(p.img_gpsmph->IsShown());
  EXPECT_FALSE(p.img_gpskm->IsShown());
  Click(p.btn_speed);
  EXPECT_TRUE(p.img_gpskm->IsShown());
  EXPECT_FALSE(p.img_gpsmph->IsShown());
}

// Paused, nothing new arrives from the players: the unit switch itself shows the speed of the sample on screen in
// the new unit ("9 mph" for 9.38 km/h was the km/h number under the mph picture).
TEST_F(MainWindowPlayback, TheSpeedUnitSwitchShowsTheSpeedInTheNewUnitAtOnceWhilePaused) {
  AddEventCard(1);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  const kit::GroundTruth& truth = truths_[0];
  ASSERT_TRUE(PumpUntil([&] { return player(0).GetTime() >= 1000; }, 10000));
  Click(parts().btn_pause);
  ASSERT_TRUE(BothIn(kStatePaused));
  std::optional<std::size_t> row;
  ASSERT_TRUE(PumpUntil([&] { return (row = ShownPositionRow(truth, SpeedUnit::kKmh)).has_value(); }, 10000));
  const std::string in_kmh = Label(parts().btxt_gpsspeed);
  for (const SpeedUnit unit : {SpeedUnit::kMph, SpeedUnit::kKmh}) {
    Click(parts().btn_speed);
    EXPECT_EQ(ShownPositionRow(truth, unit), row) << Label(parts().btxt_gpsspeed);
  }
  EXPECT_EQ(Label(parts().btxt_gpsspeed), in_kmh);
}

// A recording whose telemetry holds nonsense (not a number, huge, negative) plays with the reset texts and a graph
// that stays inside its picture.
TEST_F(MainWindowPlayback, NonsenseTelemetryShowsTheResetValuesAndAGraphInsideItsPicture) {
  const std::string card = AddEventCard(1);
  const fs::path recording = fs::path(card) / "Event" / names_[0];
  std::string bytes = Slurp(recording);
  int patched = 0;
  for (const TelemetryPacket& sample : truths_[0].samples) {
    char latitude[sizeof(double)];
    std::memcpy(latitude, &sample.gps.latitude, sizeof latitude);
    const std::size_t found = bytes.find(std::string(latitude, sizeof latitude));
    if (found == std::string::npos || found < offsetof(TelemetryPacket, gps)) continue;
    TelemetryPacket packet;
    const std::size_t start = found - offsetof(TelemetryPacket, gps) - offsetof(GpsRecord, latitude);
    std::memcpy(&packet, bytes.data() + start, sizeof packet);
    packet.gps.latitude = std::numeric_limits<double>::quiet_NaN();
    packet.gps.longitude = 1e300;
    packet.gps.speed_knots = -5;
    packet.gsensor.a0 = 1e9;
    packet.gsensor.a1 = -1e9;
    packet.gsensor.a2 = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(bytes.data() + start, &packet, sizeof packet);
    ++patched;
  }
  ASSERT_EQ(patched, static_cast<int>(truths_[0].samples.size()));
  std::ofstream(recording, std::ios::binary | std::ios::trunc) << bytes;

  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  // A0 beyond the bottom, A1 beyond the top, A2 on its base line.
  const wxPoint origin(GSensorGraphView::kLeft, GSensorGraphView::kTop);
  // The marker stands in one of the two columns at most.
  const auto line_at = [&](int y, const wxColour& colour) {
    return WindowPixel(frame(), origin + wxPoint(150, y)) == colour ||
           WindowPixel(frame(), origin + wxPoint(400, y)) == colour;
  };
  // The texts read the same before the telemetry arrives, which a slow (sanitizer) build reads later.
  ASSERT_TRUE(PumpUntil([&] { return frame().ShownState().telemetry_status == TelemetryStatus::kLoaded; }, 15000));
  PumpUntil([&] {
    return line_at(99, wxColour(230, 0, 0)) && line_at(0, wxColour(0, 140, 0)) && line_at(60, wxColour(0, 150, 220));
  });
  EXPECT_EQ(Label(parts().btxt_gsensor_x), "X:0000");
  EXPECT_EQ(Label(parts().btxt_gsensor_y), "Y:0000");
  EXPECT_EQ(Label(parts().btxt_gsensor_z), "Z:0000");
  EXPECT_EQ(Label(parts().btxt_gpslat), "0.000000");
  EXPECT_EQ(Label(parts().btxt_gpslon), "0.000000");
  EXPECT_EQ(Label(parts().btxt_gpsspeed), "  0");
  EXPECT_TRUE(line_at(99, wxColour(230, 0, 0)));
  EXPECT_TRUE(line_at(0, wxColour(0, 140, 0)));
  EXPECT_TRUE(line_at(60, wxColour(0, 150, 220)));
  EXPECT_TRUE(BothPlaying());
}

// A click on the G-sensor graph seeks both players to the sample under it: the marker moves there and the texts
// show that sample of the ground truth.
TEST_F(MainWindowPlayback, AClickOnTheGraphSeeksToTheSampleUnderIt) {
  AddEventCard(1);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  ASSERT_TRUE(PumpUntil([&] { return frame().Graph().HasWholeGraph() && frame().Graph().IsShown(); }));
  Click(parts().btn_pause);
  ASSERT_TRUE(BothIn(kStatePaused));
  const kit::GroundTruth& truth = truths_[0];
  const auto n = static_cast<std::int64_t>(frame().ShownState().telemetry->gsensor.size());
  ASSERT_GT(n, 20);
  for (const int x : {400, 120}) {
    const std::int64_t sample = SampleAtGraphX(x, n);
    Click(&frame().Graph(), wxPoint(x, 50));
    EXPECT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.marker_index == sample; }))
        << "x " << x << ": marker at " << frame().ShownState().marker_index << ", not " << sample;
    const std::optional<std::size_t> row = ShownGSensorRow(truth);
    ASSERT_TRUE(row.has_value());
    EXPECT_NEAR(static_cast<double>(*row), static_cast<double>(sample), 1.0);
    EXPECT_EQ(frame().Graph().GetMarkerX(), MarkerX(GraphX(sample, n), false));
    EXPECT_EQ(player(0).GetState(), kStatePaused);
  }
}

}  // namespace
}  // namespace tarvix::test
