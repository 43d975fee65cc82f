// The map window with a real browser pane showing the real map page, whose map script is a local stand-in.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/webview.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/tarvix_app.h"
#include "map/map_frame.h"
#include "map/map_layout.h"
#include "map_service_stand_in.h"
#include "platform/browser_pane.h"
#include "skin/screen_pixels.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/page_script.h"
#include "support/temp_dir.h"
#include "telemetry/degrees_text.h"
#include "telemetry/start_position.h"

namespace tarvix::test {
namespace {

// The map window with a plain skinned frame as its main window, and what it tells that window recorded.
class MapWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = new wxSkinFrame(nullptr, wxID_ANY, "main", wxImage(), wxPoint(400, 100), wxDefaultSize, wxNO_BORDER);
    main_->SetSize(400, 300);
    main_->Show();
    MakeMapWindow(stand_in_.Service());
  }
  void TearDown() override {
    main_->Destroy();
    Pump();
    wxSkinManager::Free();
  }

  void MakeMapWindow(const MapService& service) {
    // The build's service with its key, and no choice of the user's: the keyed service's page.
    map_ = new wxMapFrame(main_, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                          "map", MapWindowSetup{(settings_folder_.path() / "settings").string(), service,
                                                BuildPath("leaflet").string()});
    pane_ = new wxBrowserPane(map_, wxID_ANY);
    map_->SetBrowserPane(pane_);
    map_->SetHooks({[this] { told.push_back("raise"); },
                    [this] {
                      told.push_back("laid out");
                      map_->ResizePage();
                    },
                    [this](bool shown) { told.push_back(shown ? "shown" : "hidden"); },
                    [this](int sample) { told.push_back("clicked " + std::to_string(sample)); }});
  }

  // Loads the start page (zoom 16 at the start position) as the map window's builder does.
  void LoadStartPage() {
    map_->SetZoom(kMapStartZoom);
    map_->SetCenter(NmeaToDegrees(kStartLatitudeNmea), NmeaToDegrees(kStartLongitudeNmea));
    map_->LoadMapPage();
  }

  // The page's value of an expression, read back synchronously (the toolkit's own way, which reports script
  // errors through its log: kept quiet, as an error only means the page is not there yet).
  std::string Evaluate(const std::string& script) {
    return EvaluateInPage(pane_->GetWebView(), script);
  }
  bool PageMapIsUp() {
    return PumpUntil([&] { return Evaluate("String(marker !== null && typeof standInMarker === 'object')") == "true"; },
                     20000);
  }
  std::string MarkerPosition() { return Evaluate("marker.getPosition().lat() + ',' + marker.getPosition().lng()"); }
  std::string MapCentre() { return Evaluate("map.getCenter().lat() + ',' + map.getCenter().lng()"); }
  bool CallsDelivered() { return PumpUntil([&] { return !pane_->HasPendingCalls(); }, 10000); }
  void MoveMarkerToNmea(double latitude, double longitude) {
    const std::vector<std::string> texts = MovePosArguments(latitude, longitude);
    map_->MoveMarker(wxString::FromUTF8(texts[0]), wxString::FromUTF8(texts[1]));
  }

  TempDir settings_folder_;
  MapServiceStandIn stand_in_;
  std::vector<std::string> told;
  wxSkinFrame* main_ = nullptr;
  wxMapFrame* map_ = nullptr;
  wxBrowserPane* pane_ = nullptr;
};

TEST_F(MapWindow, MovePosWithThePositionDisplaysTextsMovesTheMarkerAndZeroTextsLeaveItInPlace) {
  map_->SetSize(300, 400);
  map_->Show();
  ASSERT_NE(pane_->GetWebView(), nullptr);
  LoadStartPage();
  // Sent before the page is in: only the newest of these may reach it, once it has loaded.
  MoveMarkerToNmea(3600.0, 12800.0);
  MoveMarkerToNmea(3530.0, 12900.0);  // 35.5, 129.0
  ASSERT_TRUE(PageMapIsUp());
  ASSERT_TRUE(CallsDelivered());
  EXPECT_EQ(Evaluate("String(standInMap.zoom)"), "16");
  EXPECT_EQ(MarkerPosition(), "35.5,129");
  EXPECT_EQ(MapCentre(), "35.5,129");

  struct Case {
    double latitude, longitude;
    const char* marker_after;
  };
  const Case cases[] = {
      {kStartLatitudeNmea, kStartLongitudeNmea, "37.343898,127.105998"},  // texts "37.343898", "127.105998"
      {9500.0, 12900.0, "37.343898,127.105998"},                          // latitude out of range: "0.000000"
      {3530.0, -18000.5, "37.343898,127.105998"},                         // longitude out of range: "0.000000"
      {-3720.6339, -12706.3599, "-37.343898,-127.105998"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker_after);
    MoveMarkerToNmea(c.latitude, c.longitude);
    ASSERT_TRUE(CallsDelivered());
    EXPECT_EQ(MarkerPosition(), c.marker_after);
    EXPECT_EQ(MapCentre(), c.marker_after);
  }
}

TEST_F(MapWindow, WithoutTheMapServiceTheWindowStaysUsableAndItsCallsAreDropped) {
  // A service that refuses at once (nothing listens on this port of this machine), as an unreachable network would.
  map_->Destroy();
  MakeMapWindow(MapService{"https://127.0.0.1:9", "no-key"});
  map_->SetSize(300, 400);
  map_->Show();
  LoadStartPage();
  map_->ResizePage();
  MoveMarkerToNmea(3530.0, 12900.0);
  // Delivered into the loaded page and failed there (no map yet), without a dialog or a hang.
  ASSERT_TRUE(CallsDelivered());
  EXPECT_EQ(Evaluate("typeof move_pos + ' ' + typeof google + ' ' + document.readyState"), "function undefined complete");
  MoveMarkerToNmea(3600.0, 12800.0);
  EXPECT_TRUE(CallsDelivered());
  EXPECT_TRUE(map_->IsShown());
}

TEST_F(MapWindow, LayoutTellsThePageItsSizeThroughTheMainWindow) {
  map_->SetSize(320, 420);
  map_->Show();
  LoadStartPage();
  ASSERT_TRUE(PageMapIsUp());
  ASSERT_EQ(Evaluate("window.resizeCalls = []; resizeWindow = function (x, y) { resizeCalls.push(typeof x + ' ' + x + "
                     "' ' + typeof y + ' ' + y); }; 'spy'"),
            "spy");
  ASSERT_TRUE(CallsDelivered());
  told.clear();

  pane_->Move(11, 40);
  map_->SetSize(300, 400);
  ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
  EXPECT_EQ(told, std::vector<std::string>{"laid out"});
  EXPECT_FALSE(map_->IsLayoutPending());
  EXPECT_EQ(pane_->GetSize(), wxSize(278, 322));
  EXPECT_EQ(pane_->GetPosition(), wxPoint(11, 40));
  EXPECT_EQ(map_->GetPageSize(), wxSize(255, 305));
  ASSERT_TRUE(CallsDelivered());
  EXPECT_EQ(Evaluate("resizeCalls[resizeCalls.length - 1]"), "string 255 string 305");

  told.clear();
  map_->SetSize(40, 80);
  ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
  ASSERT_TRUE(CallsDelivered());
  EXPECT_EQ(Evaluate("resizeCalls[resizeCalls.length - 1]"), "string 1 string 1");
}

TEST_F(MapWindow, ItsBoxesHideItAndTellTheMainWindow) {
  for (const long box : {wxSkinFrameBase::kCloseBoxId, wxSkinFrameBase::kIconizeBoxId}) {
    map_->Show();
    told.clear();
    // The box's click, as the skinned box button sends it to the frame.
    wxCommandEvent click(wxEVT_BUTTON, box);
    click.SetEventObject(map_);
    map_->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(map_->IsShown());
    EXPECT_FALSE(map_->IsIconized());
    EXPECT_EQ(told, std::vector<std::string>{"hidden"});
  }
  map_->Show();
  EXPECT_EQ(told.back(), "shown");
}

TEST_F(MapWindow, MaximizingItHidesTheMainWindowAndRestoringShowsIt) {
  map_->Show();
  wxCommandEvent maximize_box(wxEVT_BUTTON, wxSkinFrameBase::kMaximizeBoxId);
  maximize_box.SetEventObject(map_);
  map_->GetEventHandler()->ProcessEvent(maximize_box);
  EXPECT_FALSE(main_->IsShown());
  EXPECT_TRUE(map_->IsShown());
  EXPECT_TRUE(map_->IsMaximized()) << "without a window manager the window takes the screen's area itself";
  map_->GetEventHandler()->ProcessEvent(maximize_box);
  EXPECT_TRUE(main_->IsShown());
  EXPECT_FALSE(map_->IsMaximized());

  // Closing the maximized map window must not leave the user without any window.
  map_->GetEventHandler()->ProcessEvent(maximize_box);
  ASSERT_FALSE(main_->IsShown());
  wxCommandEvent close_box(wxEVT_BUTTON, wxSkinFrameBase::kCloseBoxId);
  close_box.SetEventObject(map_);
  map_->GetEventHandler()->ProcessEvent(close_box);
  EXPECT_FALSE(map_->IsShown());
  EXPECT_TRUE(main_->IsShown());
}

// A mouse button released on the map window's own surface.
void ReleaseButtonOn(wxWindow& window, wxEventType type) {
  wxMouseEvent release(type);
  release.SetEventObject(&window);
  release.SetPosition(wxPoint(5, 5));
  window.GetEventHandler()->ProcessEvent(release);
}

TEST_F(MapWindow, DocksWhenReleasedAtTheMainWindowsLeftEdgeAndThenFollowsItsDrags) {
  map_->SetSize(300, 400);
  map_->Show();
  Pump();
  // Right edge 7 pixels right of the main window's left edge (x 400), top inside its height: docks with 6 overlap.
  for (wxEventType release : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP}) {
    map_->SetDocked(false);
    map_->Move(107, 150);
    Pump();
    ReleaseButtonOn(*map_, release);
    EXPECT_TRUE(map_->IsDocked());
    EXPECT_EQ(map_->GetPosition(), wxPoint(106, 150));
    Pump();
  }
  EXPECT_EQ(map_->GetMapOffset(), wxPoint(294, -50));

  // Each step of a drag of the main window takes the docked map window along.
  map_->FollowMainWindow(wxPoint(450, 130));
  EXPECT_EQ(map_->GetPosition(), wxPoint(156, 180));
  main_->Move(450, 130);
  Pump();
  EXPECT_EQ(map_->GetMapOffset(), wxPoint(294, -50));

  // Eleven pixels away: undocks and stays; drags of the main window leave it alone.
  map_->Move(450 - 300 + 11, 200);
  Pump();
  ReleaseButtonOn(*map_, wxEVT_LEFT_UP);
  EXPECT_FALSE(map_->IsDocked());
  EXPECT_EQ(map_->GetPosition(), wxPoint(161, 200));
  map_->FollowMainWindow(wxPoint(500, 100));
  EXPECT_EQ(map_->GetPosition(), wxPoint(161, 200));
}

// The map window as the program builds it from its own skin: the window stands everywhere under its browser pane
// (a hole in the window's shape would cut the pane out of the window, leaving the screen behind it showing).
TEST(MapWindowSkin, CoversTheWholePaneArea) {
  wxAppConsole* const toolkit_app = wxApp::GetInstance();
  auto app = std::make_unique<TarvixApp>();
  wxApp::SetInstance(toolkit_app);  // constructing an application object makes it the current one
  ASSERT_TRUE(app->OnInit());
  wxMapFrame* map = app->map_window.frame;
  wxBrowserPane* pane = app->map_window.webbrowser;
  map->SetDocked(false);
  map->Move(20, 20);
  map->Show();
  pane->Hide();  // the frame's own surface, without the page over it
  const wxImage& body = map->GetSlice(kSliceBody);
  ASSERT_TRUE(body.IsOk());
  const wxColour body_colour(body.GetRed(body.GetWidth() / 2, body.GetHeight() / 2),
                             body.GetGreen(body.GetWidth() / 2, body.GetHeight() / 2),
                             body.GetBlue(body.GetWidth() / 2, body.GetHeight() / 2));
  const wxRect area = pane->GetRect();
  for (const wxPoint& point : {area.GetTopLeft() + wxPoint(20, 20), wxPoint(area.GetLeft() + area.GetWidth() / 2, 150),
                               area.GetBottomRight() - wxPoint(20, 20), wxPoint(area.GetRight() - 20, 100)}) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    EXPECT_TRUE(WaitForWindowPixel(*map, point, body_colour)) << ColourText(WindowPixel(*map, point));
  }
  app->main_window.frame->Destroy();
  Pump();
  wxSkinManager::Free();
  app.reset();
  wxApp::SetInstance(toolkit_app);  // and destroying one clears it
}

}  // namespace
}  // namespace tarvix::test
