#pragma once
// What the main window's controls (and later its keys) ask for.

namespace tarvix {

enum class MainCommand {
  kNone,
  // The recording list.
  kAllFiles,
  kNormal,
  kEvent,
  kParking,
  kDrives,  // the drive list
  kFileOpen,
  kFolderOpen,
  kScrollList,  // the list's slider moved
  kListUp,
  kListDown,
  // Playback.
  kPlayPause,
  kStop,
  kNext,
  kPrevious,
  kRateHalf,
  kRateOne,
  kRateOneAndHalf,
  kRateTwo,
  kMute,
  kEndMute,
  kSeek,    // the loading bar moved
  kVolume,  // the volume slider moved
  // The telemetry display.
  kSpeedUnit,
  kGraphSpan,  // the graphs over the whole drive or the current recording
  // The window and the other windows.
  kMapOff,
  kMapOn,
  kCapture,
  kExport,
  kChangeView,
  kSettings,
  kInformation,
  kFormat,
  kHomepage,
  kRemoveCard,
  // The evidence clip: its marks on the current recording, and its export.
  kMarkIn,
  kMarkOut,
  kExportClip,
  kExportEvidence,  // the marked span as an evidence package
  // Keys only.
  kSeekBack,         // 5 s
  kSeekForward,
  kSeekBackLong,     // 30 s
  kSeekForwardLong,
  kFrameBack,
  kFrameForward,
  kToStart,
  kFaster,
  kSlower,
  kEnlargePane,      // the large pane enlarged, or the normal layout back
  kMirrorRear,
  // Zoom and pan of the camera in the larger pane shown.
  kZoomIn,
  kZoomOut,
  kZoomReset,
  kPanLeft,
  kPanRight,
  kPanUp,
  kPanDown,
  // Picture adjustments of the camera in the larger pane shown.
  kBrighter,
  kDarker,
  kMoreContrast,
  kLessContrast,
  kMoreGamma,
  kLessGamma,
  kMoreColour,
  kLessColour,
  kPictureAsRecorded,
  // The card's incidents.
  kNextIncident,
  kPreviousIncident,
  kIncidentList,
  kShowKeys,
  kQuit,
};

}  // namespace tarvix
