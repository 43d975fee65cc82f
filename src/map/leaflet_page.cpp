/*
 * Builds the text of the Leaflet map page and the file address it is shown under. Fixed pieces of
 * HTML and JavaScript are joined, with the caller's centre, zoom and tile address written between
 * them as script variables. In the page, load() creates the map and the vehicle marker that the
 * other functions work on; show_track keeps the drive's points, which nearestSample searches when
 * the map is clicked. A drive that arrives while the pane is under 50 pixels wide or high waits in
 * driveToFit until a resize lets it be fitted.
 */
#include "map/leaflet_page.h"

#include <string>

#include "map/page_policy.h"
#include "map/track_line.h"
#include "platform/script_call.h"
#include "telemetry/degrees_text.h"

namespace tarvix {

namespace {

// Stops where the policy goes in, so that the policy stands ahead of the stylesheet and scripts in
// kHead.
constexpr const char* kTop = R"html(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8"/>
)html";

// After the policy; the page's one inline script follows.
constexpr const char* kHead = R"html(<title>Map</title>
<link rel="stylesheet" href="leaflet.css"/>
<style>
html, body { height: 100%; margin: 0; padding: 0 }
#map_canvas { width: 100%; height: 100%; background: #e8e6e1 }
.vehicle { background: #2b7de9; border: 3px solid #ffffff; border-radius: 50%; box-sizing: border-box; box-shadow: 0 0 3px #000000 }
.track-start { background: #ffffff; border: 4px solid #222222; border-radius: 50%; box-sizing: border-box }
.track-end { background: #222222; border: 3px solid #ffffff; box-sizing: border-box }
.incident { font-size: 16px; line-height: 18px; text-align: center; text-shadow: 0 0 2px #000000, 0 0 2px #000000 }
.incident-0 { color: #e62828 }
.incident-1 { color: #28be46 }
.incident-2 { color: #dc28dc }
.incident-3 { color: #328cff }
.incident-4 { color: #ffd200 }
</style>
<script src="leaflet.js"></script>
<script>)html";

// The start of the inline script; the settings of this page (centre, zoom, tiles, colours) follow as variables.
constexpr const char* kScriptStart = R"js(
var map = null;
var marker = null;
var track = null;
var trackPoints = [];
var driveToFit = null;
var incidents = null;
)js";

// The functions; the settings of this page (centre, zoom, tiles, colours) come before them as variables.
constexpr const char* kFunctions = R"js(function move_pos(pos_x, pos_y) {
	if (!marker) return;
	if (pos_x==0 || pos_y==0) {
		// No position for this recording: no vehicle on the map either.
		if (map.hasLayer(marker)) marker.remove();
	} else {
		var position = L.latLng(Number(pos_x), Number(pos_y));
		marker.setLatLng(position);
		if (!map.hasLayer(marker)) marker.addTo(map);
		// The view moves only when the vehicle comes closer to its edge than the fitted drive does, so that the
		// whole drive stays in sight.
		var point = map.latLngToContainerPoint(position);
		var size = map.getSize();
		if (point.x < 16 || point.y < 16 || point.x > size.x - 16 || point.y > size.y - 16) map.panTo(position);
	}
}
function resizeWindow(x, y) {
	if (map) {
		map.invalidateSize();
		fitDrive();
	}
}
function fitDrive() {
	// The size Leaflet keeps may be older than the pane's; the fit needs the pane's own.
	map.invalidateSize(false);
	var size = map.getSize();
	// A pane that is hidden or not laid out yet has no size to fit into: the drive is fitted once it has one.
	if (!driveToFit || size.x < 50 || size.y < 50) return;
	map.fitBounds(driveToFit, {padding: [24, 24], maxZoom: 18, animate: false});
	driveToFit = null;
}
function mark(position, className, size) {
	return L.marker(position, {icon: L.divIcon({className: className, iconSize: [size, size]}), interactive: false, keyboard: false});
}
function show_track(text) {
	var points = JSON.parse(text);
	if (track) map.removeLayer(track);
	track = L.layerGroup();
	trackPoints = points;
	driveToFit = null;
	if (points.length == 0) return;
	var line = [[points[0][0], points[0][1]]];
	var band = points[0][3];
	for (var i = 1; i < points.length; i++) {
		line.push([points[i][0], points[i][1]]);
		if (i == points.length - 1 || points[i][3] != band) {
			L.polyline(line, {color: speedColours[band], weight: 5, opacity: 1, interactive: false}).addTo(track);
			line = [[points[i][0], points[i][1]]];
			band = points[i][3];
		}
	}
	var all = points.map(function (p) { return [p[0], p[1]]; });
	mark(all[0], "track-start", 14).addTo(track);
	mark(all[all.length - 1], "track-end", 12).addTo(track);
	track.addTo(map);
	driveToFit = L.latLngBounds(all);
	fitDrive();
}
// Braking, acceleration, impact, sharp turn, camera event: the symbols of the window's markers.
var incidentSymbols = ["\u25BC", "\u25B2", "\u25C6", "\u25CF", "\u25A0"];
function show_incidents(text) {
	var list = JSON.parse(text);
	if (incidents) map.removeLayer(incidents);
	incidents = L.layerGroup();
	list.forEach(function (i) {
		var icon = L.divIcon({className: "incident incident-" + i[2], html: incidentSymbols[i[2]] || "?", iconSize: [18, 18]});
		L.marker([i[0], i[1]], {icon: icon, keyboard: false, zIndexOffset: 500}).bindTooltip(i[3]).addTo(incidents);
	});
	incidents.addTo(map);
}
function nearestSample(point) {
	var best = -1;
	var bestDistance = 12;
	for (var i = 0; i < trackPoints.length; i++) {
		var j = Math.min(i + 1, trackPoints.length - 1);
		var a = map.latLngToContainerPoint([trackPoints[i][0], trackPoints[i][1]]);
		var b = map.latLngToContainerPoint([trackPoints[j][0], trackPoints[j][1]]);
		var dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
		var t = lengthSquared > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared : 0;
		t = Math.max(0, Math.min(1, t));
		var distance = point.distanceTo(L.point(a.x + t * dx, a.y + t * dy));
		if (distance <= bestDistance) {
			bestDistance = distance;
			best = trackPoints[t < 0.5 ? i : j][2];
		}
	}
	return best;
}
function reportClick(event) {
	var sample = nearestSample(event.containerPoint);
	var handlers = window.webkit && window.webkit.messageHandlers;
	if (sample >= 0 && handlers && handlers[channel]) handlers[channel].postMessage(String(sample));
}
function load() {
	map = L.map("map_canvas", {center: [latitude, longitude], zoom: zoom});
	map.attributionControl.setPrefix("Leaflet");
	L.tileLayer(tiles, {maxZoom: 19, attribution: attribution}).addTo(map);
	marker = mark(map.getCenter(), "vehicle", 16);
	marker.options.zIndexOffset = 1000;
	marker.addTo(map);
	map.on("click", reportClick);
	window.addEventListener("resize", function () { resizeWindow(0, 0); });
}
// No menu, selection or dragging: the page is part of the window, not a document.
["contextmenu", "selectstart", "dragstart"].forEach(function (name) {
	document.addEventListener(name, function (event) { event.preventDefault(); });
});
window.addEventListener("load", load);
)js";

// The map's element comes after the script, so it does not exist yet while the script first runs;
// that is why load() waits for the window's load event.
constexpr const char* kBottom = R"html(</script>
</head>
<body>
<div id="map_canvas"></div>
</body>
</html>
)html";

// Compares ASCII ranges directly, so the result does not depend on the locale and each byte of a
// non-ASCII character gets encoded. '/' counts as plain to keep the folder separators.
bool IsPlainInAddress(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// Writes the script array that show_track indexes with a point's speed band, so the order of
// kSpeedBandColours has to match the band numbers. A stretch takes the band of its first point:
// bands 0, 0, 1, 1 draw points 0 to 2 in colour 0 and points 2 to 3 in colour 1.
std::string ColourList() {
  std::string list = "[";
  for (const char* colour : kSpeedBandColours) {
    // A size above 1 means that an entry already follows the bracket.
    if (list.size() > 1) list += ", ";
    list += ScriptStringLiteral(colour);
  }
  return list + "]";
}

}  // namespace

// The policy is made from the finished script, so every addition to `script` has to come before
// the return. kHead ends with the opening script tag and kBottom begins with the closing one, so
// the element holds exactly the text the policy was given.
std::string LeafletPageText(const LeafletPageOptions& options) {
  std::string script = kScriptStart;
  script += "var zoom = " + std::to_string(options.zoom) + ";\n";
  script += "var latitude = " + FormatDegrees(options.latitude) + ";\n";
  script += "var longitude = " + FormatDegrees(options.longitude) + ";\n";
  // The same tile address goes into the policy below; Leaflet fills in placeholders such as {z}
  // itself.
  script += "var tiles = " + ScriptStringLiteral(options.tile_address) + ";\n";
  // As HTML: Leaflet writes the attribution into the page as markup.
  script += "var attribution = \"&copy; OpenStreetMap contributors\";\n";
  script += "var speedColours = " + ColourList() + ";\n";
  // reportClick looks up its message handler by this name, so it must be the channel the program
  // listens on. What it posts is the index of a sample within 12 pixels of the click, as text.
  script += "var channel = " + ScriptStringLiteral(kTrackMessageChannel) + ";\n";
  script += kFunctions;
  // Nothing but this script and the program's own files runs; images only from the tile server.
  return kTop + PolicyElement(LeafletPagePolicy(options.tile_address, script)) + "\n" + kHead + script + kBottom;
}

std::string LeafletPageAddress(const std::string& folder) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (const char ch : folder) {
    if (IsPlainInAddress(ch)) {
      address += ch;
    } else {
      // Plain char may be signed; without the cast, a byte from 0x80 up could shift to a negative
      // index into kHex.
      const auto c = static_cast<unsigned char>(ch);
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 0xF];
    }
  }
  if (address.back() != '/') address += '/';
  return address;
}

}  // namespace tarvix
