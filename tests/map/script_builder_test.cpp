// The map page text: every line of the template, the formatted zoom and centre, and the service address.
#include <gtest/gtest.h>

#include <algorithm>

#include "map/map_layout.h"
#include "map/page_policy.h"
#include "map/script_builder.h"
#include "telemetry/degrees_text.h"
#include "telemetry/start_position.h"

namespace tarvix {
namespace {

const MapService kTestService{"https://maps.example.test", "AIzaTestKey-0123456789_abcdefghijklmnop"};

struct PageLine {
  int tabs;
  std::string text;
};

// The page for kTestService, one entry a line with the number of tabs that open it.
std::string ExpectedPage(const std::string& zoom_line, const std::string& center_line) {
  const PageLine lines[] = {
      {0, "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"},
      {0, "<html xmlns=\"http://www.w3.org/1999/xhtml\" oncontextmenu=\"return false\" "
          "onselectstart=\"return false\" ondragstart=\"return false\" >"},
      {1, "<head>"},
      {2, "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/>" +
              PolicyElement(ServicePagePolicy(kTestService.script_origin))},
      {2, "<style type=\"text/css\">"},
      {3, "html { height: 100% }"},
      {3, "body { height: 100%; margin: 0; padding: 0 }"},
      {2, "</style>"},
      {2, "<title>Google Maps</title>"},
      {2, "<script src=\"https://maps.example.test/maps/api/js?key=AIzaTestKey-0123456789_abcdefghijklmnop"
          "&sensor=false\"></script>"},
      {2, "<script type=\"text/javascript\">"},
      {2, "var map = null;"},
      {2, "var marker = null;"},
      {2, "var mapOptions = null;"},
      {2, "function move_pos(pos_x, pos_y) {"},
      {3, "if (pos_x!=0 && pos_y!=0)"},
      {3, "{"},
      {4, "mapOptions.center = new google.maps.LatLng(pos_x, pos_y);"},
      {4, "map.panTo(mapOptions.center);"},
      {4, "marker.setPosition(mapOptions.center);"},
      {3, "}"},
      {2, "}"},
      {2, "function resizeWindow(x, y)"},
      {2, "{"},
      {2, "}"},
      {2, "function load() {"},
      {3, "mapOptions = {"},
      {3, zoom_line},
      {3, center_line},
      {3, "mapTypeId: google.maps.MapTypeId.ROADMAP"},
      {3, "}"},
      {3, "map = new google.maps.Map(document.getElementById(\"map_canvas\"), mapOptions);"},
      {3, "marker = new google.maps.Marker({"},
      {3, "position: map.getCenter(),"},
      {3, "map: map,"},
      {3, "animation: google.maps.Animation.DROP"},
      {3, "});"},
      {2, "}"},
      {2, "</script>"},
      {1, "</head>"},
      {1, "<body  scroll=\"no\" onload=\"load()\" onunload=\"GUnload()\">"},
      {1, "<div id=\"map_canvas\" style=\"width: 100% ; height: 100% \"></div>"},
      {1, "</body>"},
      {0, "</html>"},
  };
  std::string page;
  for (const auto& line : lines) page += std::string(line.tabs, '\t') + line.text + "\n";
  return page;
}

std::string Line(const std::string& page, int number) {
  size_t start = 0;
  for (int i = 1; i < number; ++i) start = page.find('\n', start) + 1;
  return page.substr(start, page.find('\n', start) - start);
}

TEST(ScriptBuilder, StartPageIsTheTemplateWithZoomAndCentre) {
  ScriptBuilder builder(kTestService);
  EXPECT_EQ(builder.PageText(), "");
  builder.SetZoom(16);
  builder.SetCenter(37.343898333, 127.105998333);
  builder.BuildPage();
  EXPECT_EQ(builder.PageText(),
            ExpectedPage("zoom: 16,", "center: new google.maps.LatLng(37.343898, 127.105998),"));
}

TEST(ScriptBuilder, FormattedLines) {
  const struct {
    const char* name;
    int zoom;
    double latitude, longitude;
    const char* line28;
    const char* line29;
  } cases[] = {
      {"south and west", 16, NmeaToDegrees(-3720.6339), NmeaToDegrees(-12706.3599), "\t\t\tzoom: 16,",
       "\t\t\tcenter: new google.maps.LatLng(-37.343898, -127.105998),"},
      {"start position", kMapStartZoom, NmeaToDegrees(kStartLatitudeNmea), NmeaToDegrees(kStartLongitudeNmea),
       "\t\t\tzoom: 16,", "\t\t\tcenter: new google.maps.LatLng(37.343898, 127.105998),"},
      {"rounding and negative zoom", -3, 0.0000005, -179.9999996, "\t\t\tzoom: -3,",
       "\t\t\tcenter: new google.maps.LatLng(0.000000, -180.000000),"},
  };
  for (const auto& c : cases) {
    ScriptBuilder builder(kTestService);
    builder.SetZoom(c.zoom);
    builder.SetCenter(c.latitude, c.longitude);
    builder.BuildPage();
    EXPECT_EQ(Line(builder.PageText(), 28), c.line28) << c.name;
    EXPECT_EQ(Line(builder.PageText(), 29), c.line29) << c.name;
  }
}

TEST(ScriptBuilder, InitialValuesAndRebuilds) {
  ScriptBuilder builder(kTestService);
  builder.BuildPage();
  const std::string first = builder.PageText();
  EXPECT_EQ(first, ExpectedPage("zoom: 13,", "center: new google.maps.LatLng(0.000000, 0.000000),"));
  builder.BuildPage();
  EXPECT_EQ(builder.PageText(), first);
  builder.SetZoom(5);
  builder.BuildPage();
  EXPECT_EQ(builder.PageText(), ExpectedPage("zoom: 5,", "center: new google.maps.LatLng(0.000000, 0.000000),"));
}

TEST(ScriptBuilder, LineFeedsOnlyAndOneAfterTheLastLine) {
  ScriptBuilder builder(kTestService);
  builder.BuildPage();
  const std::string& page = builder.PageText();
  EXPECT_EQ(page.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 44);
  ASSERT_GE(page.size(), 8u);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST(ScriptBuilder, BuiltInServiceGivesAnHttpsScriptAddress) {
  ScriptBuilder builder;
  builder.BuildPage();
  const std::string line = Line(builder.PageText(), 10);
  // Checked without printing the line: it carries the build's key.
  const std::string head = "\t\t<script src=\"https://", tail = "&sensor=false\"></script>";
  EXPECT_TRUE(line.compare(0, head.size(), head) == 0);
  EXPECT_TRUE(line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
  const size_t path = line.find("/maps/api/js?key=");
  EXPECT_TRUE(path != std::string::npos && line.find_first_of("/\"", head.size()) == path);
  EXPECT_TRUE(BuiltInMapService().script_origin.rfind("https://", 0) == 0);
}

TEST(ScriptBuilder, ServiceTextCannotLeaveTheAddress) {
  ScriptBuilder builder(MapService{"https://host", "k\"></script><script>x&y#"});
  builder.BuildPage();
  EXPECT_EQ(Line(builder.PageText(), 10),
            "\t\t<script src=\"https://host/maps/api/js?key=k%22%3E%3C/script%3E%3Cscript%3Ex%26y%23"
            "&sensor=false\"></script>");
}

// The keyless page: Leaflet from the page's own folder, the start view, the tile address as a script string, the
// attribution, and the same script functions as the keyed page plus show_track.
TEST(ScriptBuilder, WithoutAKeyItBuildsTheOpenStreetMapPage) {
  ScriptBuilder builder(MapPageSource{MapProvider::kOpenStreetMap, {}, kOpenStreetMapTiles, "/usr/lib/tar vix/leaflet"});
  EXPECT_TRUE(builder.DrawsTrack());
  EXPECT_EQ(builder.PageAddress(), "file:///usr/lib/tar%20vix/leaflet/");
  builder.SetZoom(16);
  builder.SetCenter(NmeaToDegrees(-3720.6339), 127.105998333);
  builder.BuildPage();
  const std::string& page = builder.PageText();
  for (const char* part : {"<script src=\"leaflet.js\"></script>", "<link rel=\"stylesheet\" href=\"leaflet.css\"/>",
                           "var zoom = 16;\n", "var latitude = -37.343898;\n", "var longitude = 127.105998;\n",
                           "var tiles = \"https://tile.openstreetmap.org/{z}/{x}/{y}.png\";\n",
                           "\"&copy; OpenStreetMap contributors\"", "function move_pos(pos_x, pos_y) {",
                           "if (pos_x==0 || pos_y==0)", "function resizeWindow(x, y) {", "function show_track(text) {",
                           "window.addEventListener(\"load\", load);"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  EXPECT_EQ(page.find("google"), std::string::npos);
  EXPECT_EQ(page.find("http", page.find("<script")), page.find("https://tile.openstreetmap.org", page.find("<script")))
      << "no script from the network";
}

TEST(ScriptBuilder, ATileAddressCannotLeaveItsScriptString) {
  ScriptBuilder builder(MapPageSource{MapProvider::kOpenStreetMap, {}, "https://h/{z}/{x}/{y}\"</script><script>x()//", "/l"});
  builder.BuildPage();
  EXPECT_NE(builder.PageText().find("var tiles = \"https://h/{z}/{x}/{y}\\\"\\u003c/script\\u003e\\u003cscript\\u003ex()//\";"),
            std::string::npos);
  EXPECT_EQ(builder.PageText().find("</script><script>x()"), std::string::npos);
}

TEST(ScriptBuilder, WithAKeyTheServicePageStaysAsItWas) {
  ScriptBuilder by_service(kTestService);
  ScriptBuilder by_source(MapPageSource{MapProvider::kKeyedService, kTestService, kOpenStreetMapTiles, "/l"});
  EXPECT_FALSE(by_source.DrawsTrack());
  EXPECT_EQ(by_source.PageAddress(), "");
  for (ScriptBuilder* builder : {&by_service, &by_source}) {
    builder->SetZoom(16);
    builder->SetCenter(37.343898333, 127.105998333);
    builder->BuildPage();
  }
  EXPECT_EQ(by_source.PageText(), ExpectedPage("zoom: 16,", "center: new google.maps.LatLng(37.343898, 127.105998),"));
  EXPECT_EQ(by_service.PageText(), by_source.PageText());
}

}  // namespace
}  // namespace tarvix
