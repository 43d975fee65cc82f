#pragma once
// The windows and controls of the program, grouped per top-level window and named after their skin names. Each
// window builder of TarvixApp fills its own group; the application object owns none of them (the toolkit destroys
// controls with their parents, and every other window is a child of the main window).

class wxMainFrame;
class wxCaptureFrame;
class wxSkinFrame;
class wxMapFrame;
class wxSkinImage;
class wxBrowserPane;

// Skin file skin_main.xml. The controls of the main window's control table join this group, one member per skin
// name, when the builder creates them.
struct MainWindowParts {
  wxMainFrame* frame = nullptr;     // "PlayerFrame"
  wxCaptureFrame* info = nullptr;   // "CaptureFrame", the information window
};

// Skin file skin_map.xml.
struct MapWindowParts {
  wxMapFrame* frame = nullptr;             // "MapFrame"
  wxSkinImage* img_map_title = nullptr;    // "img_map_title", the title picture
  wxBrowserPane* webbrowser = nullptr;     // "webbrowser", the browser pane showing the map page
};

// Skin file skin_set.xml. The frame becomes the settings window class, with its option faces, buttons, combo box and
// text fields, when the settings window is built.
struct SettingsWindowParts {
  wxSkinFrame* frame = nullptr;  // "SetFrame"
};
