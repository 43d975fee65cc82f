#pragma once
// The keyless map page: an OpenStreetMap map drawn by Leaflet (loaded from the folder the page is shown under),
// with the same script functions as the keyed service's page (move_pos, resizeWindow) and one more, show_track, that
// draws the whole drive coloured by speed. A click on the drawn drive reports the nearest sample to the program
// through the script message channel kTrackMessageChannel.
#include <cstdint>
#include <string>

namespace tarvix {

// Name of the channel the page posts clicked samples to (window.webkit.messageHandlers.<name>).
inline constexpr const char* kTrackMessageChannel = "tarvix";
// The attribution the OpenStreetMap tile usage policy asks for, as the page shows it.
inline constexpr const char* kOpenStreetMapAttribution = "\u00a9 OpenStreetMap contributors";

struct LeafletPageOptions {
  std::int32_t zoom = 13;
  double latitude = 0;  // decimal degrees: the centre and the marker
  double longitude = 0;
  std::string tile_address;  // e.g. https://tile.openstreetmap.org/{z}/{x}/{y}.png
};

std::string LeafletPageText(const LeafletPageOptions& options);

// The page's own address for pages shown from `folder` (the folder holding leaflet.js): a file: address ending in a
// slash, with every character that is not plain in an address percent-encoded.
std::string LeafletPageAddress(const std::string& folder);

}  // namespace tarvix
