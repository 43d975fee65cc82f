#pragma once
// The main window's controls as one table: each row gives a control's skin name, kind, window id, look, the
// command it issues and when it is shown. Creation, registration under skin names, binding and the enlarged-pane
// step all go through the rows.
#include <wx/colour.h>

#include <cstdint>
#include <vector>

#include "app/main_window_commands.h"
#include "app/main_window_parts.h"

class wxSkinManager;
class wxSkinListOwner;
class wxWindow;

namespace tarvix {

// Window ids of the main window's controls.
enum MainWindowId : int {
  kIdCapture = 201,
  kIdPlay = 203,
  kIdPause = 204,
  kIdNext = 205,
  kIdPrevious = 206,
  kIdMapOff = 209,
  kIdMapOn = 210,
  kIdFileOpen = 214,
  kIdFolderOpen = 215,
  kIdFileSave = 216,
  kIdChangeView = 217,
  kIdSetting = 218,
  kIdInfo = 221,
  kIdFormat = 222,
  kIdStop = 223,
  kIdRateHalf = 224,
  kIdRateOne = 225,
  kIdRateOneAndHalf = 226,
  kIdRateTwo = 227,
  kIdHomepage = 228,
  kIdSpeedUnit = 229,
  kIdVolume = 230,
  kIdVolumeMute = 231,
  kIdAllFiles = 232,
  kIdNormal = 233,
  kIdEvent = 234,
  kIdParking = 235,
  kIdRemoveCard = 236,
  kIdMarkIn = 237,
  kIdMarkOut = 238,
  kIdExportClip = 239,
  kIdDrives = 240,
  kIdGraphSpan = 241,
  kIdListUp = 251,
  kIdListDown = 252,
  kIdLoadingBar = 401,
  kIdVolumeSlider = 402,
  kIdFileListSlider = 420,
  kIdVideoPane = 1201,  // both panes; nothing looks them up by id
};

// The file list's cells: a row's three columns, and the header's.
inline constexpr int kListColumnWidths[3] = {50, 65, 190};
inline constexpr int kListCellHeight = 22;

enum class ControlKind { kPane, kListHeader, kList, kButton, kListSlider, kFilledSlider, kText, kPicture };

// When a control is shown in the normal layout (while a pane is enlarged, only the panes are).
enum class Shown {
  kAlways,
  kWithVideo,        // the video panes: while a recording is open
  kNever,            // the homepage button
  kWhileMapHidden,   // btn_map_on
  kWhileMapShown,    // btn_map_off
  kWhileSounding,    // btn_volume
  kWhileMuted,       // btn_volume_mute
  kInKmh,            // img_gpskm
  kInMph,            // img_gpsmph
};

// What decides the paired controls' visibility.
struct ShownState {
  bool video = false;
  bool map_shown = false;
  bool muted = false;
  bool kmh = true;
};
bool IsShown(Shown rule, const ShownState& state);

enum class TextFont { kDefault, kName, kTelemetry, kSpeed };

struct ControlRow {
  const char* skin_name = nullptr;
  ControlKind kind = ControlKind::kButton;
  int id = -1;
  MainCommand command = MainCommand::kNone;
  Shown shown = Shown::kAlways;
  // Places in the registration order; a second skin name registers the same control again (0: none).
  int registered_at = 0;
  // The control belongs to the information window instead of the main window.
  bool in_info_window = false;
  const char* second_name = nullptr;
  int second_registered_at = 0;
  // Texts: first label, colours and font. Pictures: the image below the program folder and whether its alpha
  // channel becomes a mask.
  const char* label = nullptr;
  wxColour background;
  wxColour foreground;
  TextFont font = TextFont::kDefault;
  const char* image = nullptr;
  bool masked = false;
  // Where the builder keeps the control.
  void (*store)(MainWindowParts& parts, wxWindow* control) = nullptr;
};

// The rows in creation order.
const std::vector<ControlRow>& MainWindowRows();
// The row of a skin name; null when there is none.
const ControlRow* FindRow(const char* skin_name);

// Creates every control of the main window (parts.frame is their parent) with the properties the code fixes and
// registers the main window, the information window and the controls with the engine, in the engine's visiting
// order. The list reports its clicks to `list_owner`. Positions, sizes and skin images come with ApplySkin.
void BuildMainWindowControls(wxSkinManager& skin, MainWindowParts& parts, wxSkinListOwner* list_owner);

// The control of a row.
wxWindow* ControlOf(const MainWindowParts& parts, const ControlRow& row);

}  // namespace tarvix
