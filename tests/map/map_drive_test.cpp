// The map in the running program: the drive of the recording that plays, taken from the telemetry the viewer
// already read, drawn in the map window; a real click on it seeks both players to that sample, which the position
// texts then show.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/webview.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/playback_window_fixture.h"
#include "map/map_frame.h"
#include "map/map_settings.h"
#include "platform/browser_pane.h"
#include "support/page_script.h"
#include "settings/user_settings.h"
#include "skin/screen_pixels.h"
#include "support/x11_windows.h"
#include "tile_server_stand_in.h"

namespace tarvix::test {
namespace {

class MapDrive : public MainWindowPlayback {
 protected:
  std::string Evaluate(const std::string& script) {
    return EvaluateInPage(app_->map_window.webbrowser->GetWebView(), script);
  }
};

TEST_F(MapDrive, TheMapDrawsThePlayingDriveAndAClickOnItSeeksBothPlayersThere) {
  TileServerStandIn tiles(TileServerStandIn::OneColourTile(200, 160, 220));
  // The user pointed the map at the stand-in tile server before starting the program.
  UserSettings settings((desktop_.path() / "config" / "tarvix" / "settings").string());
  settings.Set(kMapTilesSetting, tiles.TileAddress());
  ASSERT_TRUE(settings.Save());
  AddEventCard(1);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  // Held near the start, far from the sample the click will go to, while the map comes up.
  Click(parts().btn_pause);
  ASSERT_TRUE(BothIn(kStatePaused));
  ASSERT_TRUE(PumpUntil([&] { return frame().ShownState().telemetry_status == TelemetryStatus::kLoaded; }, 20000));
  const kit::GroundTruth& truth = truths_[0];
  const std::size_t n = truth.samples.size();
  ASSERT_GE(n, 28u);
  std::optional<std::size_t> paused_row;
  ASSERT_TRUE(PumpUntil([&] { return (paused_row = ShownPositionRow(truth, SpeedUnit::kKmh)).has_value(); }));
  ASSERT_LT(*paused_row, n / 2);
  wxMapFrame* map = app_->map_window.frame;
  // The very track the viewer read: nothing read the recording again for the map.
  ASSERT_TRUE(PumpUntil([&] { return map->GetTrack() == frame().ShownState().telemetry; }));

  Click(parts().btn_map_on);
  ASSERT_TRUE(PumpUntil([&] { return map->IsShownOnScreen(); }));
  map->SetDocked(false);
  map->Move(40, 40);
  const std::string drawn = std::to_string(n) + " at rest";
  ASSERT_TRUE(PumpUntil([&] {
    return Evaluate("String(trackPoints.length) + (map._animatingZoom || driveToFit ? ' moving' : ' at rest')") == drawn;
  }, 20000)) << Evaluate("String(trackPoints.length)");
  PumpUntil([] { return false; }, 500);

  const std::size_t target = n - 6;
  constexpr std::size_t kLanding = 3;
  int x = -1, y = -1;
  ASSERT_EQ(std::sscanf(Evaluate("var c = map.latLngToContainerPoint([trackPoints[" + std::to_string(target) +
                                 "][0], trackPoints[" + std::to_string(target) + "][1]]); "
                                 "Math.round(c.x) + ',' + Math.round(c.y)").c_str(), "%d,%d", &x, &y), 2);
  wxWebView* view = app_->map_window.webbrowser->GetWebView();
  ASSERT_TRUE(x > 0 && y > 0 && x < view->GetClientSize().x && y < view->GetClientSize().y) << x << "," << y;

  // Paused, the click makes both players jump ahead to that sample: the texts show no sample between where
  // playback stood (a few samples later, for what was on its way) and the clicked one. Where exactly the players
  // land is the media library's: in a stream this short its seeks land a few samples before or after the place.
  // (Playing, a seek that comes while the decoders resume can leave the media library's players stalled.)
  // Above the main window, whose button was pressed last (a window manager raises the window a user clicks).
  map->Raise();
  ASSERT_TRUE(PumpUntil([&] {
    return IsStackedAbove(X11WindowOfWidget(map->GetHandle()), X11WindowOfWidget(frame().GetHandle()));
  }));
  MovePointerTo(*view, wxPoint(x, y));
  const std::optional<std::size_t> before = ShownPositionRow(truth, SpeedUnit::kKmh);
  ClickButton(1);
  ASSERT_TRUE(before.has_value());
  ASSERT_LT(*before + 4 + kLanding, target);
  std::vector<std::size_t> rows;
  float positions[2] = {0, 0};
  EXPECT_TRUE(PumpUntil([&] {
    positions[0] = player(0).GetPosition();
    positions[1] = player(1).GetPosition();
    const std::optional<std::size_t> row = ShownPositionRow(truth, SpeedUnit::kKmh);
    if (row && (rows.empty() || rows.back() != *row)) rows.push_back(*row);
    return row && *row + kLanding >= target;
  }, 10000)) << "position texts " << Label(parts().btxt_gpslat) << " " << Label(parts().btxt_gpslon);
  for (const std::size_t row : rows)
    EXPECT_TRUE(row <= *before + 4 || row + kLanding >= target) << "sample " << row << " shown";
  // Both players had gone there when the texts showed it (each lands on its own, so twice the leeway).
  for (int channel : {0, 1}) {
    const auto sample = static_cast<std::size_t>(
        SampleIndexForPosition(positions[channel], static_cast<std::int64_t>(n)));
    EXPECT_GE(sample + 2 * kLanding, target) << "player " << channel;
  }
}

}  // namespace
}  // namespace tarvix::test
