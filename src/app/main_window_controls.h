#pragma once
// The main window's controls: their window ids, and their creation and registration under skin names in the order
// the skin engine and the command table rely on.
#include "app/window_parts.h"

class wxSkinManager;
class wxSkinListOwner;

namespace tarvix {

// Window ids of the main window's controls; the command table joins handlers to them.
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

// Creates every control of the main window (parts.frame is their parent) with the properties the code fixes, and
// registers the main window, the information window and the controls with the engine, in the engine's visiting
// order. The list reports its clicks to `list_owner`. Positions, sizes and skin images come with ApplySkin.
void BuildMainWindowControls(wxSkinManager& skin, MainWindowParts& parts, wxSkinListOwner* list_owner);

}  // namespace tarvix
