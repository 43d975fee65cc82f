/*
 * Builds the HTML text of the map page in memory from a stored source, zoom and centre. BuildPage
 * branches on the provider: the keyless page comes whole from LeafletPageText, while
 * BuildServicePage joins the keyed one from fixed pieces, with the policy, script address and
 * start position put between them. The setters change only the stored values, so PageText stays as
 * it was until BuildPage runs again, while PageAddress follows a new source at once.
 */
#include "map/script_builder.h"

#include <utility>

#include "map/leaflet_page.h"
#include "map/page_policy.h"
#include "telemetry/degrees_text.h"

namespace tarvix {

namespace {

// Page lines up to line 4, each opened by its tabs; the page's policy goes at the end of line 4, so that the lines
// keep their numbers.
constexpr const char* kHeadLines =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" oncontextmenu=\"return false\" onselectstart=\"return false\" "
    "ondragstart=\"return false\" >\n"
    "\t<head>\n"
    "\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/>";

// The rest of the head before the script line, which is inserted after line 9.
constexpr const char* kStyleLines =
    "\t\t<style type=\"text/css\">\n"
    "\t\t\thtml { height: 100% }\n"
    "\t\t\tbody { height: 100%; margin: 0; padding: 0 }\n"
    "\t\t</style>\n"
    "\t\t<title>Google Maps</title>\n";

// Stops inside the object literal that load assigns to mapOptions, so the zoom and center lines
// and then kTailLines have to follow. The loose != in move_pos also takes a text such as
// "0.000000" for zero, and such a call leaves map and marker where they are.
constexpr const char* kScriptLines =
    "\t\t<script type=\"text/javascript\">\n"
    "\t\tvar map = null;\n"
    "\t\tvar marker = null;\n"
    "\t\tvar mapOptions = null;\n"
    "\t\tfunction move_pos(pos_x, pos_y) {\n"
    "\t\t\tif (pos_x!=0 && pos_y!=0)\n"
    "\t\t\t{\n"
    "\t\t\t\tmapOptions.center = new google.maps.LatLng(pos_x, pos_y);\n"
    "\t\t\t\tmap.panTo(mapOptions.center);\n"
    "\t\t\t\tmarker.setPosition(mapOptions.center);\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t\tfunction resizeWindow(x, y)\n"
    "\t\t{\n"
    "\t\t}\n"
    "\t\tfunction load() {\n"
    "\t\t\tmapOptions = {\n";

constexpr const char* kTailLines =
    "\t\t\tmapTypeId: google.maps.MapTypeId.ROADMAP\n"
    "\t\t\t}\n"
    "\t\t\tmap = new google.maps.Map(document.getElementById(\"map_canvas\"), mapOptions);\n"
    "\t\t\tmarker = new google.maps.Marker({\n"
    "\t\t\tposition: map.getCenter(),\n"
    "\t\t\tmap: map,\n"
    "\t\t\tanimation: google.maps.Animation.DROP\n"
    "\t\t\t});\n"
    "\t\t}\n"
    "\t\t</script>\n"
    "\t</head>\n"
    "\t<body  scroll=\"no\" onload=\"load()\" onunload=\"GUnload()\">\n"
    "\t<div id=\"map_canvas\" style=\"width: 100% ; height: 100% \"></div>\n"
    "\t</body>\n"
    "</html>\n";

// Characters that could end the attribute or the address are written percent-encoded; the build settings
// never contain them, so for them the address stays as configured.
std::string SafeForAddress(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Without the cast, a byte from 0x80 up is negative where char is signed, and the shift below
    // would index kHex out of range. Byte 0xE9 gives "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
        c == '&' || c == '#' || c == '?' || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

ScriptBuilder::ScriptBuilder(MapService service)
    : source_{MapProvider::kKeyedService, std::move(service), kOpenStreetMapTiles, {}} {}

ScriptBuilder::ScriptBuilder(MapPageSource source) : source_(std::move(source)) {}

std::string ScriptBuilder::PageAddress() const {
  if (source_.provider == MapProvider::kKeyedService) return MapPageAddress(source_.service);
  return LeafletPageAddress(source_.leaflet_folder);
}

void ScriptBuilder::BuildPage() {
  if (source_.provider == MapProvider::kKeyedService) {
    BuildServicePage();
    return;
  }
  page_ = LeafletPageText({zoom_, latitude_, longitude_, source_.tile_address});
}

void ScriptBuilder::BuildServicePage() {
  const MapService& service = source_.service;
  page_.clear();
  page_ += kHeadLines;
  // The policy has to stand before the script element, since a policy in a meta element does not
  // govern what precedes it.
  page_ += PolicyElement(ServicePagePolicy(service.script_origin)) + "\n";
  page_ += kStyleLines;
  page_ += "\t\t<script src=\"" + SafeForAddress(service.script_origin) + "/maps/api/js?key=" +
           SafeForAddress(service.api_key) + "&sensor=false\"></script>\n";
  page_ += kScriptLines;
  page_ += "\t\t\tzoom: " + std::to_string(zoom_) + ",\n";
  // FormatDegrees writes a decimal point in every locale; a decimal comma would turn the two
  // arguments of LatLng into four.
  page_ += "\t\t\tcenter: new google.maps.LatLng(" + FormatDegrees(latitude_) + ", " + FormatDegrees(longitude_) +
           "),\n";
  page_ += kTailLines;
}

}  // namespace tarvix
