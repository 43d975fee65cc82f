/*
 * Two tables drive everything here: one ties key presses to commands, the other ties commands to
 * untranslated texts. A key press runs through the first table from the top and the first row that
 * fits decides the command, so row order matters for lookup as well as for display. Tooltips go
 * the other way, from a command to its text and the names of its keys. Neither table changes once
 * built; texts pass through Tr at each lookup instead.
 */
#include "app/main_window_keys.h"

#include <wx/defs.h>

#include "language/text_catalog.h"

namespace tarvix {
namespace {

using C = MainCommand;

// Characters are rows of their own; named keys are wx key codes.
bool IsCharacterRow(const KeyRow& row) { return row.key >= 32 && row.key < 127 && row.key != ' '; }

struct Description {
  MainCommand command;
  const char* text;
};

// CommandDescription takes the first row that fits, so a second row for the same command would
// have no effect. A command without a row, such as kSeek or kVolume, gets an empty description.
// The texts are only marked with N_ here, which lets the table be constexpr.
constexpr Description kDescriptions[] = {
    {C::kAllFiles, N_("List all recordings")},
    {C::kNormal, N_("List normal recordings")},
    {C::kEvent, N_("List event recordings")},
    {C::kParking, N_("List parking recordings")},
    {C::kDrives, N_("List the card's drives")},
    {C::kFileOpen, N_("Open a file")},
    {C::kFolderOpen, N_("Open a folder")},
    {C::kListUp, N_("Scroll the list up")},
    {C::kListDown, N_("Scroll the list down")},
    {C::kPlayPause, N_("Play or pause")},
    {C::kStop, N_("Stop")},
    {C::kNext, N_("Next recording")},
    {C::kPrevious, N_("Previous recording")},
    {C::kRateHalf, N_("Play at half speed")},
    {C::kRateOne, N_("Play at normal speed")},
    {C::kRateOneAndHalf, N_("Play at 1.5 times the speed")},
    {C::kRateTwo, N_("Play at double speed")},
    {C::kMute, N_("Mute")},
    {C::kEndMute, N_("Sound on")},
    {C::kSpeedUnit, N_("Change the speed unit")},
    {C::kGraphSpan, N_("Graphs over the whole drive or the recording")},
    {C::kMapOff, N_("Hide the map")},
    {C::kMapOn, N_("Show the map")},
    {C::kCapture, N_("Snapshot of both cameras")},
    {C::kExport, N_("Export the recording")},
    {C::kChangeView, N_("Change view")},
    {C::kSettings, N_("Camera settings")},
    {C::kInformation, N_("Information")},
    {C::kFormat, N_("Format the card")},
    {C::kHomepage, N_("Homepage")},
    {C::kRemoveCard, N_("Remove the card safely")},
    {C::kMarkIn, N_("Mark the clip's start")},
    {C::kMarkOut, N_("Mark the clip's end")},
    {C::kExportClip, N_("Export a clip of both cameras")},
    {C::kExportEvidence, N_("Make an evidence package of the clip")},
    {C::kSeekBack, N_("5 seconds back")},
    {C::kSeekForward, N_("5 seconds forward")},
    {C::kSeekBackLong, N_("30 seconds back")},
    {C::kSeekForwardLong, N_("30 seconds forward")},
    {C::kFrameBack, N_("One frame back (paused)")},
    {C::kFrameForward, N_("One frame forward (paused)")},
    {C::kToStart, N_("Start of the recording")},
    {C::kFaster, N_("Faster")},
    {C::kSlower, N_("Slower")},
    {C::kEnlargePane, N_("Enlarge or restore the pane")},
    {C::kMirrorRear, N_("Mirror the rear camera")},
    {C::kZoomIn, N_("Zoom in (or the wheel over a picture)")},
    {C::kZoomOut, N_("Zoom out")},
    {C::kZoomReset, N_("Whole picture (or a double click on it)")},
    {C::kPanLeft, N_("Zoomed: look further left (or drag)")},
    {C::kPanRight, N_("Zoomed: look further right")},
    {C::kPanUp, N_("Zoomed: look further up")},
    {C::kPanDown, N_("Zoomed: look further down")},
    {C::kBrighter, N_("Brighter picture")},
    {C::kDarker, N_("Darker picture")},
    {C::kMoreContrast, N_("More contrast")},
    {C::kLessContrast, N_("Less contrast")},
    {C::kMoreGamma, N_("Lighter shadows (gamma)")},
    {C::kLessGamma, N_("Deeper shadows (gamma)")},
    {C::kMoreColour, N_("More colour")},
    {C::kLessColour, N_("Less colour")},
    {C::kPictureAsRecorded, N_("The picture as recorded")},
    {C::kNextIncident, N_("Next incident (a few seconds before it)")},
    {C::kPreviousIncident, N_("Previous incident")},
    {C::kIncidentList, N_("The card's incidents")},
    {C::kShowKeys, N_("Show the keys")},
    {C::kQuit, N_("Quit")},
};

// An empty name keeps a key working but out of KeysOf: kFaster answers to '+', keypad plus and
// '=', yet its tooltip names only "+". Several names for one command appear in table order, which
// gives "F or Enter or F11" for kEnlargePane.
std::vector<KeyRow> MakeKeys() {
  return {
      {' ', kNoModifier, C::kPlayPause, "Space"},
      {WXK_LEFT, kNoModifier, C::kSeekBack, "Left"},
      {WXK_RIGHT, kNoModifier, C::kSeekForward, "Right"},
      {WXK_LEFT, kShift, C::kSeekBackLong, "Shift+Left"},
      {WXK_RIGHT, kShift, C::kSeekForwardLong, "Shift+Right"},
      {',', kNoModifier, C::kFrameBack, ","},
      {'.', kNoModifier, C::kFrameForward, "."},
      {WXK_PAGEUP, kNoModifier, C::kPrevious, "Page Up"},
      {WXK_PAGEDOWN, kNoModifier, C::kNext, "Page Down"},
      {WXK_HOME, kNoModifier, C::kToStart, "Home"},
      {'M', kNoModifier, C::kMute, "M", C::kEndMute},
      {'+', kNoModifier, C::kFaster, "+"},
      {WXK_NUMPAD_ADD, kNoModifier, C::kFaster, ""},
      {'=', kNoModifier, C::kFaster, ""},  // the '+' key without Shift on many layouts
      {'-', kNoModifier, C::kSlower, "-"},
      {WXK_NUMPAD_SUBTRACT, kNoModifier, C::kSlower, ""},
      {'F', kNoModifier, C::kEnlargePane, "F"},
      {WXK_RETURN, kNoModifier, C::kEnlargePane, "Enter"},
      {WXK_NUMPAD_ENTER, kNoModifier, C::kEnlargePane, ""},
      {WXK_F11, kNoModifier, C::kEnlargePane, "F11"},
      {WXK_TAB, kNoModifier, C::kChangeView, "Tab"},
      {'R', kNoModifier, C::kMirrorRear, "R"},
      {'+', kCtrl, C::kZoomIn, "Ctrl++"},
      {'=', kCtrl, C::kZoomIn, ""},
      {WXK_NUMPAD_ADD, kCtrl, C::kZoomIn, ""},
      {'-', kCtrl, C::kZoomOut, "Ctrl+-"},
      {WXK_NUMPAD_SUBTRACT, kCtrl, C::kZoomOut, ""},
      {'0', kCtrl, C::kZoomReset, "Ctrl+0"},
      {WXK_LEFT, kCtrl, C::kPanLeft, "Ctrl+Left"},
      {WXK_RIGHT, kCtrl, C::kPanRight, "Ctrl+Right"},
      {WXK_UP, kCtrl, C::kPanUp, "Ctrl+Up"},
      {WXK_DOWN, kCtrl, C::kPanDown, "Ctrl+Down"},
      {'B', kNoModifier, C::kBrighter, "B"},
      {'B', kShift, C::kDarker, "Shift+B"},
      {'C', kNoModifier, C::kMoreContrast, "C"},
      {'C', kShift, C::kLessContrast, "Shift+C"},
      {'G', kNoModifier, C::kMoreGamma, "G"},
      {'G', kShift, C::kLessGamma, "Shift+G"},
      {'U', kNoModifier, C::kMoreColour, "U"},
      {'U', kShift, C::kLessColour, "Shift+U"},
      {WXK_BACK, kNoModifier, C::kPictureAsRecorded, "Backspace"},
      {'S', kNoModifier, C::kCapture, "S"},
      {'E', kNoModifier, C::kExport, "E"},
      {'I', kNoModifier, C::kMarkIn, "I"},
      {'O', kNoModifier, C::kMarkOut, "O"},
      {'E', kCtrl, C::kExportClip, "Ctrl+E"},
      {'E', kCtrl | kShift, C::kExportEvidence, "Ctrl+Shift+E"},
      {'N', kNoModifier, C::kNextIncident, "N"},
      {'N', kShift, C::kPreviousIncident, "Shift+N"},
      {'L', kNoModifier, C::kIncidentList, "L"},
      {'O', kCtrl, C::kFileOpen, "Ctrl+O"},
      {'Q', kCtrl, C::kQuit, "Ctrl+Q"},
      {WXK_F1, kNoModifier, C::kShowKeys, "F1"},
      {'?', kNoModifier, C::kShowKeys, "?"},
  };
}

// Letter rows must be written in upper case. A row with 'm' would fall under the rule for typed
// characters, where Shift is ignored and could not tell two commands apart.
bool IsLetter(int key) { return key >= 'A' && key <= 'Z'; }

bool Matches(const KeyRow& row, int key, int character, int modifiers) {
  // Space counts as a named key, so Shift+Space does not fit the play or pause row. Enter, Tab and
  // Backspace have codes below 32, arrows and function keys codes above 127, so both kinds of row
  // can share one field.
  if (!IsCharacterRow(row)) return row.key == key && row.modifiers == modifiers;
  // Letters come as upper-case key codes; other characters as what was typed, whichever keys typed them.
  const bool same = IsLetter(row.key) ? row.key == key : (row.key == character || row.key == key);
  // Shift is masked out for digits and punctuation: '?' typed with Shift gives 1 & ~1 = 0 and fits
  // its kNoModifier row. Letters need the full set, so Shift+B passes over the plain B row (0
  // against 1) and reaches kDarker. kOtherModifier is never masked, so a press carrying it fits no
  // row.
  return same && (row.modifiers & ~kShift) == (modifiers & ~kShift) &&
         (!IsLetter(row.key) || row.modifiers == modifiers);
}

}  // namespace

const std::vector<KeyRow>& MainWindowKeys() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const std::vector<KeyRow> keys = MakeKeys();
  return keys;
}

MainCommand FindKey(int key, int character, int modifiers, const std::function<bool(MainCommand)>& shown) {
  for (const KeyRow& row : MainWindowKeys()) {
    if (!Matches(row, key, character, modifiers)) continue;
    // `shown` is asked only for a row that has a pair. With the mute button hidden, M gives
    // kEndMute; with the default function it gives kMute.
    return row.paired != MainCommand::kNone && !shown(row.command) ? row.paired : row.command;
  }
  return MainCommand::kNone;
}

std::string CommandDescription(MainCommand command) {
  for (const Description& description : kDescriptions) {
    if (description.command == command) return Tr(description.text);
  }
  return {};
}

std::string KeysOf(MainCommand command) {
  std::string keys;
  for (const KeyRow& row : MainWindowKeys()) {
    if (row.command != command || *row.shown == '\0') continue;
    if (!keys.empty()) keys += Tr(" or ");
    keys += row.shown;
  }
  return keys;
}

std::string ToolTipOf(MainCommand command) {
  std::string tip = CommandDescription(command);
  const std::string keys = KeysOf(command);
  // In English, kCapture gives "Snapshot of both cameras (S)", while kStop has no key and stays
  // "Stop". A command with a key but no description would start with the bracket, so a new one
  // needs a row in both tables.
  if (!keys.empty()) tip += " (" + keys + ")";
  return tip;
}

}  // namespace tarvix
