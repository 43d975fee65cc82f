// The map settings window as the user meets it: reached from the map window's settings button, it switches the map
// to the keyed service with a key typed at run time and back to OpenStreetMap, keeps the choice in the user's
// settings file, refuses keys that could break the page, and never shows, prints or logs the key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "map/map_frame.h"
#include "map/map_layout.h"
#include "map/map_set_frame.h"
#include "map_service_stand_in.h"
#include "platform/browser_pane.h"
#include "settings/user_settings.h"
#include "skin/screen_pixels.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/page_script.h"
#include "support/temp_dir.h"
#include "telemetry/degrees_text.h"
#include "telemetry/start_position.h"
#include "telemetry/telemetry_reader.h"

namespace tarvix::test {
namespace {

constexpr const char* kKey = "SecretKey_4711-xyz";

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything the process writes to its standard output and error, and everything logged through the toolkit, while
// it lives.
class OutputCapture {
 public:
  explicit OutputCapture(const std::filesystem::path& file) : file_(file) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    saved_out_ = ::dup(1);
    saved_err_ = ::dup(2);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::close(fd);
    previous_log_ = wxLog::SetActiveTarget(new wxLogStream(&logged_));
  }
  ~OutputCapture() { Restore(); }

  // Ends the capture and gives what was written and logged.
  std::string Restore() {
    if (saved_out_ >= 0) {
      std::fflush(stdout);
      std::fflush(stderr);
      ::dup2(saved_out_, 1);
      ::dup2(saved_err_, 2);
      ::close(saved_out_);
      ::close(saved_err_);
      saved_out_ = saved_err_ = -1;
      delete wxLog::SetActiveTarget(previous_log_);
    }
    return FileText(file_) + logged_.str();
  }

 private:
  std::filesystem::path file_;
  int saved_out_ = -1;
  int saved_err_ = -1;
  std::ostringstream logged_;
  wxLog* previous_log_ = nullptr;
};

// Every text a window and its children show.
void CollectTexts(const wxWindow& window, std::string& texts) {
  texts += window.GetLabel().utf8_string() + "\n";
  if (const auto* field = dynamic_cast<const wxTextCtrl*>(&window)) texts += field->GetValue().utf8_string() + "\n";
  for (const wxWindow* child : window.GetChildren()) CollectTexts(*child, texts);
}

class MapSettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wxSkinManager::Get()->Load(BuildPath("skin/skin_map.xml").string()));
    main_ = new wxSkinFrame(nullptr, wxID_ANY, "main", wxImage(), wxPoint(500, 100), wxDefaultSize, wxNO_BORDER);
    main_->SetSize(400, 300);
    main_->Show();
    // The build has the (stand-in) service but no key: a fresh install shows OpenStreetMap.
    const MapService service{stand_in_.Service().script_origin, ""};
    map_ = new wxMapFrame(main_, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                          "map", MapWindowSetup{SettingsPath().string(), service, BuildPath("leaflet").string()});
    pane_ = new wxBrowserPane(map_, wxID_ANY);
    map_->SetBrowserPane(pane_);
    map_->SetHooks({[] {}, [this] { ++page_renewals_; }, [](bool) {}, [](int) {}});
    wxSkinManager::Get()->RegisterWindow("MapFrame", map_);
    wxSkinManager::Get()->RegisterWindow("webbrowser", pane_);
    wxSkinManager::Get()->ApplySkin();
    window_ = map_->GetSettingsWindow();
    wxMapSetFrame::Services services = window_->GetServices();
    services.show_message = [this](const wxString& text, const wxString&) { told_.push_back(text.utf8_string()); };
    window_->SetServices(services);
    map_->SetDocked(false);
    map_->Move(20, 20);
    map_->SetSize(300, 400);
    map_->Show();
    map_->SetZoom(kMapStartZoom);
    map_->SetCenter(NmeaToDegrees(kStartLatitudeNmea), NmeaToDegrees(kStartLongitudeNmea));
    map_->LoadMapPage();
  }
  void TearDown() override {
    main_->Destroy();
    Pump();
    wxSkinManager::Free();
  }

  std::filesystem::path SettingsPath() const { return folder_.path() / "tarvix" / "settings"; }
  std::string Evaluate(const std::string& script) {
    return EvaluateInPage(pane_->GetWebView(), script);
  }
  bool ShowsOpenStreetMap() {
    return PumpUntil([&] { return Evaluate("String(typeof L + ' ' + (typeof google))") == "object undefined"; },
                     20000);
  }
  bool ShowsTheKeyedService() {
    return PumpUntil([&] { return Evaluate("String(typeof L + ' ' + typeof standInMarker)") == "undefined object"; },
                     20000);
  }
  // A real click in the middle of a control, then time for the toolkit to handle it.
  void Click(wxWindow& control) {
    ASSERT_TRUE(PumpUntil([&] { return control.IsShownOnScreen(); }));
    MovePointerTo(control, wxPoint(control.GetClientSize().x / 2, control.GetClientSize().y / 2));
    Pump();
    ClickButton(1);
    PumpUntil([] { return false; }, 200);
  }
  bool SettingsWindowShown(bool shown) {
    return PumpUntil([&] { return window_->IsShown() == shown; });
  }

  TempDir folder_;
  MapServiceStandIn stand_in_;
  wxSkinFrame* main_ = nullptr;
  wxMapFrame* map_ = nullptr;
  wxBrowserPane* pane_ = nullptr;
  wxMapSetFrame* window_ = nullptr;
  std::vector<std::string> told_;
  int page_renewals_ = 0;
};

TEST_F(MapSettingsWindow, SwitchesToTheKeyedServiceWithAKeyTypedAtRunTimeAndBack) {
  OutputCapture capture(folder_.path() / "output");
  ASSERT_TRUE(ShowsOpenStreetMap());
  // A drive of three samples, drawn on the keyless map whichever page came between.
  auto drive = std::make_shared<TelemetryTrack>();
  for (const double minutes : {20.6339, 20.6439, 20.6539}) {
    GpsRecord record{};
    record.latitude = 3700 + minutes;
    record.longitude = 12706.3599;
    record.latitude_hemisphere = 'N';
    record.longitude_hemisphere = 'E';
    drive->gps.push_back(record);
  }
  map_->ShowTrack(drive);
  Click(*map_->GetSettingsButton());
  ASSERT_TRUE(SettingsWindowShown(true));
  EXPECT_TRUE(window_->ProviderFace(MapProvider::kOpenStreetMap, true)->IsShown());
  EXPECT_FALSE(window_->ProviderFace(MapProvider::kKeyedService, true)->IsShown());
  EXPECT_EQ(window_->TilesField()->GetValue(), kOpenStreetMapTiles);
  EXPECT_TRUE(window_->KeyField()->IsEmpty());

  // The service without a key, then keys that could break the page: refused, nothing kept.
  Click(*window_->ProviderFace(MapProvider::kKeyedService, false));
  EXPECT_EQ(window_->SelectedProvider(), MapProvider::kKeyedService);
  Click(*window_->SaveButton());
  for (const char* refused : {"ab\"c", "k</script><script>alert(1)</script>"}) {
    window_->KeyField()->ChangeValue(refused);
    Click(*window_->SaveButton());
  }
  EXPECT_EQ(told_, (std::vector<std::string>{"Enter the map service's key, or choose OpenStreetMap.",
                                             "A key holds only letters, digits, '-' and '_'.",
                                             "A key holds only letters, digits, '-' and '_'."}));
  EXPECT_TRUE(window_->IsShown());
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

  // A key the service issues: kept only for this user, and the keyed service's page shows at once.
  window_->KeyField()->ChangeValue(kKey);
  Click(*window_->SaveButton());
  ASSERT_TRUE(SettingsWindowShown(false));
  EXPECT_TRUE(window_->KeyField()->IsEmpty());
  ASSERT_TRUE(ShowsTheKeyedService());
  EXPECT_GT(page_renewals_, 0) << "the new page is told its size and the vehicle's place";
  struct stat status {};
  ASSERT_EQ(stat(SettingsPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  UserSettings stored(SettingsPath().string());
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(stored.Get("map.provider"), "service");
  EXPECT_TRUE(stored.Get("map.key") == std::string(kKey));
  EXPECT_EQ(map_->GetMapSettings().provider, MapProvider::kKeyedService);

  // Opened again, the key is not shown, not even masked: only that one is stored.
  Click(*map_->GetSettingsButton());
  ASSERT_TRUE(SettingsWindowShown(true));
  EXPECT_TRUE(window_->KeyField()->IsEmpty());
  EXPECT_EQ(window_->KeyField()->GetHint(), "A key is stored; type a new one to replace it");
  EXPECT_TRUE(window_->ProviderFace(MapProvider::kKeyedService, true)->IsShown());
  std::string texts;
  CollectTexts(*map_, texts);
  EXPECT_EQ(texts.find(kKey), std::string::npos) << "a window shows the key";

  // Back to OpenStreetMap; the key stays stored for the next switch.
  Click(*window_->ProviderFace(MapProvider::kOpenStreetMap, false));
  Click(*window_->SaveButton());
  ASSERT_TRUE(SettingsWindowShown(false));
  ASSERT_TRUE(ShowsOpenStreetMap());
  EXPECT_TRUE(PumpUntil([&] { return Evaluate("String(trackPoints.length)") == "3"; }, 10000));
  UserSettings after(SettingsPath().string());
  ASSERT_TRUE(after.Load());
  EXPECT_EQ(after.Get("map.provider"), "openstreetmap");
  EXPECT_TRUE(after.Get("map.key") == std::string(kKey));

  const std::string output = capture.Restore();
  EXPECT_EQ(output.find(kKey), std::string::npos) << "the key was printed or logged";
}

// The close box leaves everything as it was and forgets what was typed.
TEST_F(MapSettingsWindow, ItsCloseBoxKeepsNothing) {
  ASSERT_TRUE(ShowsOpenStreetMap());
  map_->OpenMapSettings();
  ASSERT_TRUE(SettingsWindowShown(true));
  Click(*window_->ProviderFace(MapProvider::kKeyedService, false));
  window_->KeyField()->ChangeValue(kKey);
  Click(*window_->GetBox(wxSkinFrameBase::kCloseBox));
  ASSERT_TRUE(SettingsWindowShown(false));
  EXPECT_TRUE(window_->KeyField()->IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  EXPECT_EQ(map_->GetMapSettings().provider, MapProvider::kOpenStreetMap);
}

}  // namespace
}  // namespace tarvix::test
