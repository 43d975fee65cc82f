#pragma once
// The map window and its controls, named after their skin names.

class wxMapFrame;
class wxSkinImage;
class wxBrowserPane;

// Skin file skin_map.xml.
struct MapWindowParts {
  wxMapFrame* frame = nullptr;             // "MapFrame"
  wxSkinImage* img_map_title = nullptr;    // "img_map_title", the title picture
  wxBrowserPane* webbrowser = nullptr;     // "webbrowser", the browser pane showing the map page
};
