// The keyless map as the user sees it: the map window with a real browser pane showing the OpenStreetMap page drawn
// by Leaflet (from the build folder's copy), its tiles from a stand-in tile server on 127.0.0.1, and a drive of the
// recording maker coloured by speed. What the pane shows is read back from the X server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/log.h>
#include <glib.h>
#include <wx/webview.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "map/leaflet_page.h"
#include "map/map_frame.h"
#include "map/map_layout.h"
#include "map/track_line.h"
#include "platform/browser_pane.h"
#include "recording_kit/drive_simulator.h"
#include "screen_area.h"
#include "settings/user_settings.h"
#include "skin/screen_pixels.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/page_script.h"
#include "support/temp_dir.h"
#include "telemetry/degrees_text.h"
#include "telemetry/start_position.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_sample.h"
#include "tile_server_stand_in.h"

namespace tarvix::test {
namespace {

const wxColour kTileColour(200, 160, 220);
const wxColour kPlainBackground(0xe8, 0xe6, 0xe1);
const wxColour kVehicleColour(0x2b, 0x7d, 0xe9);

std::string OneColourPng(const wxColour& colour) {
  return TileServerStandIn::OneColourTile(colour.Red(), colour.Green(), colour.Blue());
}

bool Near(const wxColour& a, const wxColour& b, int tolerance = 12) {
  return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

wxColour PixelOf(const wxImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return wxColour();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Whether the image shows the colour at (x, y) or one pixel around it.
bool ShowsAround(const wxImage& image, int x, int y, const wxColour& colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (PixelOf(image, x + dx, y + dy).IsOk() && Near(PixelOf(image, x + dx, y + dy), colour)) return true;
  return false;
}

double ShareOfColour(const wxImage& image, const wxColour& colour) {
  int count = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (PixelOf(image, x, y) == colour) ++count;
  return static_cast<double>(count) / (image.GetWidth() * image.GetHeight());
}

// A twenty-second drive of the recording maker: it speeds up, cruises, brakes and speeds up again, so its line
// crosses from the slowest speed band to the next and back twice.
std::shared_ptr<const TelemetryTrack> MakersDrive() {
  kit::DriveOptions options;
  options.seconds = 20;
  auto track = std::make_shared<TelemetryTrack>();
  track->result = TelemetryReadResult::kRead;
  for (const TelemetryPacket& packet : kit::SimulateDrive(options)) {
    track->gps.push_back(packet.gps);
    track->gsensor.push_back(packet.gsensor);
  }
  return track;
}

// Where the page draws a point of the drive: in the pane, and the speed band of the line leaving it.
struct DrawnPoint {
  int x = 0;
  int y = 0;
  int sample = 0;
  int band = 0;
  bool operator==(const DrawnPoint& o) const { return x == o.x && y == o.y && sample == o.sample && band == o.band; }
};

class KeylessMap : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = new wxSkinFrame(nullptr, wxID_ANY, "main", wxImage(), wxPoint(400, 100), wxDefaultSize, wxNO_BORDER);
    main_->SetSize(400, 300);
    main_->Show();
  }
  void TearDown() override {
    main_->Destroy();
    Pump();
    wxSkinManager::Free();
  }

  // A map window at (20, 20) whose user chose the tile address; the build has no key.
  void MakeMapWindow(const std::string& tile_address) {
    UserSettings settings(SettingsPath());
    settings.Set(kMapTilesSetting, tile_address);
    ASSERT_TRUE(settings.Save());
    // The window in its skin: without, it would have no shape to show.
    wxSkinManager* skin = wxSkinManager::Get();
    ASSERT_TRUE(skin->Load(BuildPath("skin/skin_map.xml").string()));
    map_ = new wxMapFrame(main_, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                          "map", MapWindowSetup{SettingsPath(), MapService{"https://127.0.0.1:9", ""},
                                                BuildPath("leaflet").string()});
    pane_ = new wxBrowserPane(map_, wxID_ANY);
    map_->SetBrowserPane(pane_);
    skin->RegisterWindow("MapFrame", map_);
    skin->RegisterWindow("webbrowser", pane_);
    skin->ApplySkin();
    map_->SetHooks({[] {}, [this] { map_->ResizePage(); }, [](bool) {},
                    [this](int sample) { clicked_.push_back(sample); }});
    map_->SetDocked(false);
    map_->Move(20, 20);
    map_->SetSize(300, 400);
    map_->Show();
    map_->SetZoom(kMapStartZoom);
    map_->SetCenter(NmeaToDegrees(kStartLatitudeNmea), NmeaToDegrees(kStartLongitudeNmea));
    map_->LoadMapPage();
  }

  std::string SettingsPath() const { return (folder_.path() / "tarvix" / "settings").string(); }

  std::string Evaluate(const std::string& script) {
    return EvaluateInPage(pane_->GetWebView(), script);
  }
  bool MapIsUp() {
    return PumpUntil([&] { return Evaluate("String(typeof L === 'object' && marker !== null)") == "true"; }, 20000);
  }
  // Until the page holds the drive and its view has settled on it.
  bool DriveIsDrawn(std::size_t points) {
    const std::string want = std::to_string(points);
    return PumpUntil([&] {
      return Evaluate("String(trackPoints.length) + (map._animatingZoom || driveToFit ? ' moving' : '')") == want &&
             !pane_->HasPendingCalls();
    }, 20000);
  }
  std::vector<DrawnPoint> DrawnPoints() {
    const std::string text = Evaluate(
        "trackPoints.map(function (p) { var c = map.latLngToContainerPoint([p[0], p[1]]); "
        "return Math.round(c.x) + ',' + Math.round(c.y) + ',' + p[2] + ',' + p[3]; }).join(';')");
    std::vector<DrawnPoint> points;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      DrawnPoint p;
      if (std::sscanf(text.substr(start, end - start).c_str(), "%d,%d,%d,%d", &p.x, &p.y, &p.sample, &p.band) == 4)
        points.push_back(p);
      start = end + 1;
    }
    return points;
  }
  // move_pos with the texts the position display shows for a GPS record; returns them.
  std::vector<std::string> MoveVehicleTo(const GpsRecord& record) {
    const GpsFix fix = FixOfRecord(record);
    const std::vector<std::string> texts = MovePosArguments(fix.latitude_nmea, fix.longitude_nmea);
    map_->MoveMarker(wxString::FromUTF8(texts[0]), wxString::FromUTF8(texts[1]));
    EXPECT_TRUE(PumpUntil([&] { return !pane_->HasPendingCalls(); }, 10000));
    return texts;
  }
  // The points once the view has come to rest (fitting the drive may animate).
  std::vector<DrawnPoint> SettledPoints() {
    std::vector<DrawnPoint> before, now;
    PumpUntil([&] {
      before = now;
      PumpUntil([] { return false; }, 100);
      now = DrawnPoints();
      return !now.empty() && now == before;
    }, 10000);
    return now;
  }
  wxPoint VehiclePoint() {
    int x = 0, y = 0;
    std::sscanf(Evaluate("var c = map.latLngToContainerPoint(marker.getLatLng()); Math.round(c.x) + ',' + "
                         "Math.round(c.y)").c_str(), "%d,%d", &x, &y);
    return {x, y};
  }
  wxImage PaneShot() {
    wxWindow* view = pane_->GetWebView();
    return ScreenArea(wxRect(view->ClientToScreen(wxPoint(0, 0)), view->GetClientSize()));
  }

  // Of the drive's points away from the marks and the vehicle, how many show the colour of a line they belong to,
  // and which bands were seen.
  struct Coverage {
    int checked = 0;
    int matched = 0;
    std::vector<bool> bands_seen = std::vector<bool>(kSpeedBandColours.size(), false);
  };
  Coverage LineCoverage(const wxImage& shot, const std::vector<DrawnPoint>& points, const wxPoint& vehicle) {
    Coverage coverage;
    const auto far_from = [](const DrawnPoint& p, const wxPoint& q) {
      return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) > 14 * 14;
    };
    const wxPoint start(points.front().x, points.front().y), end(points.back().x, points.back().y);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      const DrawnPoint& p = points[i];
      if (!far_from(p, start) || !far_from(p, end) || !far_from(p, vehicle)) continue;
      ++coverage.checked;
      for (const int band : {p.band, points[i - 1].band}) {
        if (ShowsAround(shot, p.x, p.y, wxColour(kSpeedBandColours[band]))) {
          ++coverage.matched;
          coverage.bands_seen[band] = true;
          break;
        }
      }
    }
    return coverage;
  }

  // What the screen shows of the drive, read until most of the line shows its colours (and the tiles, if asked).
  struct DriveOnScreen {
    std::vector<DrawnPoint> points;
    Coverage coverage;
    wxImage shot;
  };
  DriveOnScreen WaitForDriveOnScreen(bool with_tiles) {
    DriveOnScreen seen;
    PumpUntil([&] {
      seen.points = DrawnPoints();
      seen.shot = PaneShot();
      seen.coverage = LineCoverage(seen.shot, seen.points, VehiclePoint());
      return seen.coverage.checked > 0 && seen.coverage.matched >= seen.coverage.checked * 9 / 10 &&
             (!with_tiles || ShareOfColour(seen.shot, kTileColour) > 0.3);
    }, 20000);
    return seen;
  }

  TempDir folder_;
  wxSkinFrame* main_ = nullptr;
  wxMapFrame* map_ = nullptr;
  wxBrowserPane* pane_ = nullptr;
  std::vector<int> clicked_;
};

// The whole drive over the stand-in's tiles: the line follows the maker's route in the colours of its speeds, with
// its start and end marks, fitted into the pane; the attribution is shown; the tile server was asked for tiles of
// the shown zoom by a program that names itself.
TEST_F(KeylessMap, ShowsTheTilesTheAttributionAndTheWholeDriveColouredBySpeed) {
  TileServerStandIn tiles(OneColourPng(kTileColour));
  MakeMapWindow(tiles.TileAddress());
  ASSERT_TRUE(MapIsUp());
  const std::shared_ptr<const TelemetryTrack> drive = MakersDrive();
  map_->ShowTrack(drive);
  ASSERT_TRUE(DriveIsDrawn(drive->gps.size()));

  const std::string attribution = Evaluate(
      "var a = document.querySelector('.leaflet-control-attribution'); var r = a.getBoundingClientRect(); "
      "a.textContent + (r.width > 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight ? "
      "' (in view)' : ' (hidden)')");
  EXPECT_NE(attribution.find(std::string(kOpenStreetMapAttribution) + " (in view)"), std::string::npos)
      << attribution;

  // The vehicle away from the start mark, on the way.
  MoveVehicleTo(drive->gps[100]);
  // Drawing, the view's fitting and the tiles come in their own time; the screen is read until it shows them.
  const auto [points, coverage, shot] = WaitForDriveOnScreen(true);
  ASSERT_EQ(points.size(), drive->gps.size());
  const wxSize view = pane_->GetWebView()->GetClientSize();
  for (const DrawnPoint& p : points) {
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < view.x && p.y < view.y) << "sample " << p.sample << " out of view";
  }
  EXPECT_GT(coverage.checked, 100);
  EXPECT_GE(coverage.matched, coverage.checked * 9 / 10) << coverage.matched << " of " << coverage.checked;
  EXPECT_TRUE(coverage.bands_seen[0] && coverage.bands_seen[1]) << "below 30 and 30 to 60 km/h";
  EXPECT_GT(ShareOfColour(shot, kTileColour), 0.3);
  // The marks: a dark ring around white at the start, a dark square in a white rim at the end.
  EXPECT_TRUE(ShowsAround(shot, points.front().x, points.front().y, *wxWHITE));
  EXPECT_TRUE(ShowsAround(shot, points.front().x + 5, points.front().y, wxColour(0x22, 0x22, 0x22)));
  EXPECT_TRUE(ShowsAround(shot, points.back().x, points.back().y, wxColour(0x22, 0x22, 0x22)));
  EXPECT_TRUE(ShowsAround(shot, points.back().x + 5, points.back().y, *wxWHITE));

  const std::vector<TileServerStandIn::Request> requests = tiles.Requests();
  ASSERT_FALSE(requests.empty());
  const std::string zoom = Evaluate("String(map.getZoom())");
  int at_zoom = 0;
  for (const auto& request : requests) {
    int z = -1, x = -1, y = -1;
    char tail[8] = {};
    EXPECT_EQ(std::sscanf(request.path.c_str(), "/%d/%d/%d.%4s", &z, &x, &y, tail), 4) << request.path;
    EXPECT_STREQ(tail, "png");
    if (std::to_string(z) == zoom) ++at_zoom;
    EXPECT_EQ(request.user_agent.rfind("Tarvix/", 0), 0u) << request.user_agent;
  }
  EXPECT_GT(at_zoom, 0) << "no tile of zoom " << zoom;

  // The same view again (the page built anew, as after a change of settings): the tiles come from the cache, as the
  // tile server's cache header allows.
  ASSERT_EQ(Evaluate("window.oldPage = 1; 'marked'"), "marked");
  map_->LoadMapPage();
  ASSERT_TRUE(PumpUntil([&] {
    return Evaluate("String(typeof oldPage === 'undefined' && typeof L === 'object' && marker !== null)") == "true";
  }, 20000));
  ASSERT_TRUE(DriveIsDrawn(drive->gps.size()));
  MoveVehicleTo(drive->gps[100]);
  EXPECT_TRUE(PumpUntil([&] { return ShareOfColour(PaneShot(), kTileColour) > 0.3; }, 20000));
  std::set<std::string> asked;
  for (const auto& request : tiles.Requests()) {
    EXPECT_TRUE(asked.insert(request.path).second) << request.path << " asked again";
  }
}

// move_pos keeps its arguments and range rules: the marker goes to a position in range, a zero text leaves it.
TEST_F(KeylessMap, MovePosMovesTheVehicleMarker) {
  TileServerStandIn tiles(OneColourPng(kTileColour));
  MakeMapWindow(tiles.TileAddress());
  ASSERT_TRUE(MapIsUp());
  const std::shared_ptr<const TelemetryTrack> drive = MakersDrive();
  map_->ShowTrack(drive);
  ASSERT_TRUE(DriveIsDrawn(drive->gps.size()));
  const std::vector<std::string> texts = MoveVehicleTo(drive->gps[150]);
  const std::string moved = Evaluate("marker.getLatLng().lat.toFixed(6) + ',' + marker.getLatLng().lng.toFixed(6)");
  EXPECT_EQ(moved, texts[0] + "," + texts[1]);
  // Read where it stands each time: the view may still be moving to keep it in sight.
  EXPECT_TRUE(PumpUntil([&] {
    const wxPoint vehicle = VehiclePoint();
    return ShowsAround(PaneShot(), vehicle.x, vehicle.y, kVehicleColour);
  }, 20000));

  // A latitude beyond the range shows as zero, and a recording without a position moves it to 0, 0: no vehicle is
  // shown where it is not known to be, until a position comes again.
  map_->MoveMarker("0.000000", texts[1]);
  ASSERT_TRUE(PumpUntil([&] { return !pane_->HasPendingCalls(); }, 10000));
  EXPECT_EQ(Evaluate("marker.getLatLng().lat.toFixed(6) + ',' + marker.getLatLng().lng.toFixed(6)"), moved);
  EXPECT_EQ(Evaluate("String(map.hasLayer(marker))"), "false");
  map_->MoveMarker("0", "0");
  ASSERT_TRUE(PumpUntil([&] { return !pane_->HasPendingCalls(); }, 10000));
  EXPECT_EQ(Evaluate("String(map.hasLayer(marker))"), "false");
  MoveVehicleTo(drive->gps[150]);
  EXPECT_EQ(Evaluate("String(map.hasLayer(marker))"), "true");
}

// A real click on the line reports the sample drawn there; a click beside the line reports nothing.
TEST_F(KeylessMap, AClickOnTheDriveReportsTheSampleThere) {
  TileServerStandIn tiles(OneColourPng(kTileColour));
  MakeMapWindow(tiles.TileAddress());
  ASSERT_TRUE(MapIsUp());
  const std::shared_ptr<const TelemetryTrack> drive = MakersDrive();
  map_->ShowTrack(drive);
  ASSERT_TRUE(DriveIsDrawn(drive->gps.size()));
  const std::vector<DrawnPoint> points = SettledPoints();
  ASSERT_EQ(points.size(), drive->gps.size());

  wxWindow* view = pane_->GetWebView();
  const DrawnPoint& target = points[90];
  MovePointerTo(*view, wxPoint(target.x, target.y));
  ClickButton(1);
  ASSERT_TRUE(PumpUntil([&] { return !clicked_.empty(); }, 10000));
  // Points lie a few pixels apart: the click lands on this sample or, rounded to whole pixels, a neighbour.
  EXPECT_NEAR(clicked_.front(), target.sample, 1);

  clicked_.clear();
  // Far from every point of the line.
  wxPoint away(5, view->GetClientSize().y / 2);
  for (const DrawnPoint& p : points) ASSERT_GT(std::abs(p.x - away.x) + std::abs(p.y - away.y), 40);
  MovePointerTo(*view, away);
  ClickButton(1);
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(clicked_.empty());
}

// Without the tile server (offline), the drive, its marks and the vehicle still show on a plain background.
TEST_F(KeylessMap, WithoutTilesTheDriveStillShowsOnAPlainBackground) {
  TileServerStandIn tiles(OneColourPng(kTileColour));
  tiles.Stop();
  MakeMapWindow(tiles.TileAddress());
  ASSERT_TRUE(MapIsUp());
  const std::shared_ptr<const TelemetryTrack> drive = MakersDrive();
  map_->ShowTrack(drive);
  ASSERT_TRUE(DriveIsDrawn(drive->gps.size()));
  const auto [points, coverage, shot] = WaitForDriveOnScreen(false);
  EXPECT_GE(coverage.matched, coverage.checked * 9 / 10) << coverage.matched << " of " << coverage.checked;
  EXPECT_GT(ShareOfColour(shot, kPlainBackground), 0.5);
  EXPECT_EQ(ShareOfColour(shot, kTileColour), 0.0);
  EXPECT_TRUE(tiles.Requests().empty());
}

// What a hostile script in the page would try (a remote script, a request to another server, a WebSocket, a picture
// from elsewhere, leaving the page) is refused: the other server is never asked, and the pane keeps the map page.
// Tiles still come from the tile server in use.
TEST_F(KeylessMap, ThePageRunsOnlyItsOwnScriptsAndReachesNoOtherServer) {
  TileServerStandIn tiles(OneColourPng(kTileColour));
  TileServerStandIn elsewhere(OneColourPng(*wxRED));
  MakeMapWindow(tiles.TileAddress());
  ASSERT_TRUE(MapIsUp());
  ASSERT_TRUE(PumpUntil([&] { return !tiles.Requests().empty(); }, 20000)) << "the tile server in use is asked";
  const std::string other = elsewhere.TileAddress().substr(0, elsewhere.TileAddress().find("/{z}"));
  const std::string ws = "ws" + other.substr(4);
  ASSERT_EQ(Evaluate("window.refused = []; document.addEventListener('securitypolicyviolation', function (e) { "
                     "refused.push(e.effectiveDirective); }); 'listening'"),
            "listening");
  const std::string attempts =
      "var s = document.createElement('script'); s.src = '" + other + "/remote.js'; document.head.appendChild(s);"
      "var inline = document.createElement('script'); inline.textContent = 'window.injected = 1;';"
      "document.head.appendChild(inline);"
      "fetch('" + other + "/fetched').catch(function () {});"
      "fetch('" + tiles.TileAddress().substr(0, tiles.TileAddress().find("/{z}")) + "/fetched').catch(function () {});"
      "try { new WebSocket('" + ws + "/socket'); } catch (e) { refused.push('connect-src'); }"
      "new Image().src = '" + other + "/picture.png'; 'tried'";
  ASSERT_EQ(Evaluate(attempts), "tried");
  // Refused: the remote script and the injected one, both requests and the socket, and the picture.
  const std::string count = "['script-src-elem', 'connect-src', 'img-src'].map(function (d) { "
                            "return refused.filter(function (r) { return r == d; }).length >= (d == 'img-src' ? 1 : "
                            "d == 'script-src-elem' ? 2 : 3); }).join()";
  EXPECT_TRUE(PumpUntil([&] { return Evaluate(count) == "true,true,true"; }, 20000)) << Evaluate("refused.join()");
  EXPECT_EQ(Evaluate("String(typeof injected)"), "undefined");

  const int refused_before = pane_->RefusedNavigations();
  Evaluate("location.href = '" + other + "/page.html'; 'leaving'");
  ASSERT_TRUE(PumpUntil([&] { return pane_->RefusedNavigations() > refused_before; }, 20000));
  Evaluate("window.open('" + other + "/window.html'); 'opening'");
  EXPECT_EQ(Evaluate("String(typeof move_pos === 'function' && typeof refused === 'object')"), "true")
      << "the pane keeps the map page";
  EXPECT_TRUE(elsewhere.Requests().empty()) << elsewhere.Requests().front().path;
}

// The engine's cache names every tile viewed, so where the vehicle went: its folders are the user's alone, and what
// it keeps there cannot be read by anyone else.
TEST_F(KeylessMap, TheWebEnginesCacheIsPrivate) {
  TempDir cache;
  // A folder of the test's own where this is the process's first web view (GLib fixes the folders at first use).
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (cache.path() / "data").c_str(), 1);
  TileServerStandIn tiles(OneColourPng(kTileColour));
  MakeMapWindow(tiles.TileAddress());
  ASSERT_TRUE(MapIsUp());
  ASSERT_TRUE(PumpUntil([&] { return !tiles.Requests().empty(); }, 20000));
  // The tiles go into the engine's cache folder; it and the data folder beside it are the user's alone.
  const std::filesystem::path cache_folder = std::filesystem::path(g_get_user_cache_dir()) / g_get_prgname();
  const std::filesystem::path data_folder = std::filesystem::path(g_get_user_data_dir()) / g_get_prgname();
  EXPECT_TRUE(std::filesystem::exists(cache_folder / "WebKitCache")) << cache_folder;
  for (const auto& folder : {cache_folder, data_folder}) {
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
  }
}

}  // namespace
}  // namespace tarvix::test
