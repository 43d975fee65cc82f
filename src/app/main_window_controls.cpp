/*
 * Builds the main window's controls from one static table and answers questions about its rows.
 * MakeRows describes each control once; BuildMainWindowControls walks that table, has NewControl
 * create a window for each row, keeps it through the row's store function and appends it to
 * parts.by_row. Since by_row has the same order as the table, RegisterAll and ControlOf can go
 * from a row to its window by index alone. RegisterAll then gives the skin manager the names in a
 * second, separate order, by registered_at. IsShown turns a row's Shown rule into a yes or no from
 * the caller's state.
 */
#include "app/main_window_controls.h"

#include <wx/font.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "app/capture_frame.h"
#include "app/main_frame.h"
#include "app/seek_bar.h"
#include "app/main_window_keys.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_list_owner.h"
#include "skin/skin_manager.h"
#include "skin/skin_tool.h"
#include "skin/skin_vslider.h"

namespace tarvix {
namespace {

// The table copies these colours when it is first built. MainWindowRows must therefore not be
// called from a static initialiser in another source file, which could run before these objects
// are constructed.
const wxColour kBlack(0, 0, 0);
const wxColour kWhite(255, 255, 255);
const wxColour kPanelGrey(61, 61, 61);
const wxColour kListGrey(52, 52, 52);
const wxColour kTextPanel(39, 39, 39);
const wxColour kTelemetryPanel(32, 32, 32);
const wxColour kNameText(194, 193, 194);

// The header's texts carry their own padding (the Korean catalog gives the camera maker's own header texts).
const char* const kHeaderTexts[3] = {N_(" Type"), N_("   Date"), N_("                File name    ")};

// Keeps a created control in its member of the parts.
template <auto Member>
void Keep(MainWindowParts& parts, wxWindow* control) {
  using Control = std::remove_pointer_t<std::remove_reference_t<decltype(parts.*Member)>>;
  // The cast is a plain downcast with no run-time check. The class NewControl creates for the
  // row's kind must therefore be the class of the member, or derive from it. The loading bar is
  // the special case: there the class depends on the row's id as well.
  parts.*Member = static_cast<Control*>(control);
}

using P = MainWindowParts;
using C = MainCommand;
using K = ControlKind;

// Fills the fields common to every kind and leaves store null. BuildMainWindowControls calls store
// without testing it, so each row in the table has to pass through Kept. The strings are held as
// bare pointers, which works because the callers pass literals that live as long as the program.
ControlRow Row(const char* name, K kind, int id, C command, Shown shown, int registered_at,
               const char* second_name = nullptr, int second_registered_at = 0) {
  ControlRow row;
  row.skin_name = name;
  row.kind = kind;
  row.id = id;
  row.command = command;
  row.shown = shown;
  row.registered_at = registered_at;
  row.second_name = second_name;
  row.second_registered_at = second_registered_at;
  return row;
}

// The id and the registration place are both ints and the id constants convert silently, so
// swapping the two still compiles. The id comes before the command and the place after it.
ControlRow Button(const char* name, int id, C command, int registered_at, Shown shown = Shown::kAlways) {
  return Row(name, K::kButton, id, command, shown, registered_at);
}

// Text rows take no id of their own and issue no command. The label stays UTF-8 until NewText
// converts it.
ControlRow Text(const char* name, int registered_at, const char* label, const wxColour& background,
                const wxColour& foreground, TextFont font) {
  ControlRow row = Row(name, K::kText, wxID_ANY, C::kNone, Shown::kAlways, registered_at);
  row.label = label;
  row.background = background;
  row.foreground = foreground;
  row.font = font;
  return row;
}

// The path begins with a slash and is resolved by the image loader when the control is created, so
// building the table reads no files.
ControlRow Picture(const char* name, int registered_at, const char* image, bool masked, Shown shown = Shown::kAlways) {
  ControlRow row = Row(name, K::kPicture, wxID_ANY, C::kNone, shown, registered_at);
  row.image = image;
  row.masked = masked;
  return row;
}

// Takes the row by value and returns the changed copy, as Kept does, so the wrappers can be nested
// around Button, Row, Text or Picture in a single table entry.
ControlRow InInfoWindow(ControlRow row) {
  row.in_info_window = true;
  return row;
}

// A plain function pointer is enough here, because each Keep<&P::member> is its own function with
// the member fixed at compile time.
ControlRow Kept(ControlRow row, void (*store)(MainWindowParts&, wxWindow*)) {
  row.store = store;
  return row;
}

// Registration places: 1 and 2 are the main window and the information window.
std::vector<ControlRow> MakeRows() {
  // The order here is the creation order and sets the index in by_row; the registration place is
  // independent of it. Places must be distinct, as RegisterAll's sort does not keep the order of
  // equal ones, but gaps do no harm: 27 is unused. Rate buttons have to be read by command, not by
  // name: btn_1x issues kRateHalf and btn_2x issues kRateOne. btn_homepage is never shown, yet it
  // is created and registered like the rest. The two card buttons share an id and a command but
  // have different parents and skin names.
  std::vector<ControlRow> rows = {
      Kept(Row("videoplayer0", K::kPane, kIdVideoPane, C::kNone, Shown::kWithVideo, 3), Keep<&P::videoplayer0>),
      Kept(Row("videoplayer1", K::kPane, kIdVideoPane, C::kNone, Shown::kWithVideo, 4), Keep<&P::videoplayer1>),
      Kept(Row("img_list_title_listctrl", K::kListHeader, wxID_ANY, C::kNone, Shown::kAlways, 53),
           Keep<&P::img_list_title_listctrl>),
      Kept(Row("img_list_listctrl", K::kList, wxID_ANY, C::kNone, Shown::kAlways, 51, "img_list_listctrl", 54),
           Keep<&P::img_list_listctrl>),
      Kept(Button("btn_sln_up", kIdListUp, C::kListUp, 48), Keep<&P::btn_sln_up>),
      Kept(Button("btn_sln_down", kIdListDown, C::kListDown, 49), Keep<&P::btn_sln_down>),
      Kept(Row("sln_file_list", K::kListSlider, kIdFileListSlider, C::kScrollList, Shown::kAlways, 50),
           Keep<&P::sln_file_list>),
      Kept(Button("btn_play", kIdPlay, C::kPlayPause, 28), Keep<&P::btn_play>),
      Kept(Button("btn_stop", kIdStop, C::kStop, 29), Keep<&P::btn_stop>),
      Kept(Button("btn_pause", kIdPause, C::kPlayPause, 30), Keep<&P::btn_pause>),
      Kept(Button("btn_next", kIdNext, C::kNext, 31), Keep<&P::btn_next>),
      Kept(Button("btn_re", kIdPrevious, C::kPrevious, 32), Keep<&P::btn_re>),
      Kept(Button("btn_map_off", kIdMapOff, C::kMapOff, 10, Shown::kWhileMapShown), Keep<&P::btn_map_off>),
      Kept(Button("btn_map_on", kIdMapOn, C::kMapOn, 11, Shown::kWhileMapHidden), Keep<&P::btn_map_on>),
      Kept(Button("btn_info", kIdInfo, C::kInformation, 12), Keep<&P::btn_info>),
      Kept(Button("btn_format", kIdFormat, C::kFormat, 13), Keep<&P::btn_format>),
      Kept(Button("btn_1x", kIdRateHalf, C::kRateHalf, 14), Keep<&P::btn_1x>),
      Kept(Button("btn_2x", kIdRateOne, C::kRateOne, 15), Keep<&P::btn_2x>),
      Kept(Button("btn_3x", kIdRateOneAndHalf, C::kRateOneAndHalf, 16), Keep<&P::btn_3x>),
      Kept(Button("btn_4x", kIdRateTwo, C::kRateTwo, 17), Keep<&P::btn_4x>),
      Kept(Button("btn_volume", kIdVolume, C::kMute, 18, Shown::kWhileSounding), Keep<&P::btn_volume>),
      Kept(Button("btn_volume_mute", kIdVolumeMute, C::kEndMute, 19, Shown::kWhileMuted), Keep<&P::btn_volume_mute>),
      Kept(Button("btn_homepage", kIdHomepage, C::kHomepage, 20, Shown::kNever), Keep<&P::btn_homepage>),
      Kept(Button("btn_speed", kIdSpeedUnit, C::kSpeedUnit, 21), Keep<&P::btn_speed>),
      Kept(Text("txt_filename", 37, "", kTextPanel, kNameText, TextFont::kName), Keep<&P::txt_filename>),
      Kept(Text("txt_filetype", 38, "", kTextPanel, kNameText, TextFont::kDefault), Keep<&P::txt_filetype>),
      Kept(Text("btxt_play_hour", 39, "", kTextPanel, kWhite, TextFont::kDefault), Keep<&P::btxt_play_hour>),
      Kept(Text("btxt_tot_hour", 40, "", kTextPanel, kWhite, TextFont::kDefault), Keep<&P::btxt_tot_hour>),
      Kept(Row("sln_main_loading", K::kFilledSlider, kIdLoadingBar, C::kSeek, Shown::kAlways, 33),
           Keep<&P::sln_main_loading>),
      Kept(Row("sln_volume", K::kFilledSlider, kIdVolumeSlider, C::kVolume, Shown::kAlways, 34),
           Keep<&P::sln_volume>),
      Kept(Picture("img_gpsmph", 35, "/skin/main/mph.png", true, Shown::kInMph), Keep<&P::img_gpsmph>),
      Kept(Picture("img_gpskm", 36, "/skin/main/kmph.png", true, Shown::kInKmh), Keep<&P::img_gpskm>),
      Kept(Row("btn_fileopen", K::kButton, kIdFileOpen, C::kFileOpen, Shown::kAlways, 6, "btn_file_open", 52),
           Keep<&P::btn_fileopen>),
      Kept(Button("btn_folderopen", kIdFolderOpen, C::kFolderOpen, 5), Keep<&P::btn_folderopen>),
      Kept(Button("btn_filesave", kIdFileSave, C::kExport, 7), Keep<&P::btn_filesave>),
      Kept(Button("btn_changeview", kIdChangeView, C::kChangeView, 8), Keep<&P::btn_changeview>),
      Kept(Button("btn_setting", kIdSetting, C::kSettings, 9), Keep<&P::btn_setting>),
      Kept(Button("btn_capture", kIdCapture, C::kCapture, 22), Keep<&P::btn_capture>),
      Kept(Button("btn_allfile", kIdAllFiles, C::kAllFiles, 23), Keep<&P::btn_allfile>),
      Kept(Button("btn_normal", kIdNormal, C::kNormal, 24), Keep<&P::btn_normal>),
      Kept(Button("btn_event", kIdEvent, C::kEvent, 25), Keep<&P::btn_event>),
      Kept(Button("btn_park", kIdParking, C::kParking, 26), Keep<&P::btn_park>),
      // The telemetry display.
      Kept(Picture("gsensor_bk", 41, "/skin/main_zephra/gsensor_background.png", false), Keep<&P::gsensor_bk>),
      Kept(Text("btxt_gsensor_x", 42, "X:0000", kTelemetryPanel, wxColour(230, 0, 0), TextFont::kTelemetry),
           Keep<&P::btxt_gsensor_x>),
      Kept(Text("btxt_gsensor_y", 43, "Y:0000", kTelemetryPanel, wxColour(0, 140, 0), TextFont::kTelemetry),
           Keep<&P::btxt_gsensor_y>),
      Kept(Text("btxt_gsensor_z", 44, "Z:0000", kTelemetryPanel, wxColour(0, 150, 220), TextFont::kTelemetry),
           Keep<&P::btxt_gsensor_z>),
      Kept(Text("btxt_gpsspeed", 45, "", kTelemetryPanel, kWhite, TextFont::kSpeed), Keep<&P::btxt_gpsspeed>),
      Kept(Text("btxt_gpslat", 46, "0", kTextPanel, kWhite, TextFont::kTelemetry), Keep<&P::btxt_gpslat>),
      Kept(Text("btxt_gpslon", 47, "0", kTextPanel, kWhite, TextFont::kTelemetry), Keep<&P::btxt_gpslon>),
      // Beyond the original table: safe removal of the card.
      Kept(Button("btn_remove_card", kIdRemoveCard, C::kRemoveCard, 55), Keep<&P::btn_remove_card>),
      Kept(InInfoWindow(Button("btn_info_remove_card", kIdRemoveCard, C::kRemoveCard, 56)),
           Keep<&P::btn_info_remove_card>),
      // Beyond the original table: the evidence clip's marks and export.
      Kept(Button("btn_mark_in", kIdMarkIn, C::kMarkIn, 57), Keep<&P::btn_mark_in>),
      Kept(Button("btn_mark_out", kIdMarkOut, C::kMarkOut, 58), Keep<&P::btn_mark_out>),
      Kept(Button("btn_export_clip", kIdExportClip, C::kExportClip, 59), Keep<&P::btn_export_clip>),
      // Beyond the original table: when the picture shown was taken.
      Kept(Text("btxt_real_time", 60, "", kTextPanel, kWhite, TextFont::kDefault), Keep<&P::btxt_real_time>),
      // Beyond the original table: the drive list, and what the graphs span while a drive plays.
      Kept(Button("btn_drives", kIdDrives, C::kDrives, 61), Keep<&P::btn_drives>),
      Kept(Button("btn_graph_span", kIdGraphSpan, C::kGraphSpan, 62), Keep<&P::btn_graph_span>),
  };
  return rows;
}

// The table stores only the TextFont value, so wxFont objects are first made when the text
// controls are created. kDefault yields wxNullFont, which NewText never passes on.
wxFont FontOf(TextFont font) {
  switch (font) {
    case TextFont::kName: return wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    case TextFont::kTelemetry: return wxFont(9, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    case TextFont::kSpeed: return wxFont(26, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    case TextFont::kDefault: break;
  }
  return wxNullFont;
}

// The widths come from the array meant for the list's rows too, so that headings and cells line
// up: the columns start at 0, 50 and 115 and end at 305.
void AddHeaderColumns(wxSkinListCtrl& header) {
  for (int column = 0; column < 3; ++column) {
    wxSkinListItem cell;
    cell.width = kListColumnWidths[column];
    cell.height = kListCellHeight;
    cell.font = wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // N_ only marks the texts for the catalog; the lookup happens here. The translation has to be
    // loaded before the controls are built, or the headings keep their source text.
    cell.text = wxGetTranslation(kHeaderTexts[column]);
    cell.background = kPanelGrey;
    cell.foreground = kWhite;
    header.AddColumn(cell);
  }
}

wxWindow* NewPane(wxWindow* parent, const ControlRow& row) {
  // Plain and disabled: the main window takes the mouse over it (double clicks enlarge a pane).
  auto* pane = new wxWindow(parent, row.id, wxDefaultPosition, wxDefaultSize, 0, "panel");
  pane->SetBackgroundColour(kBlack);
  pane->Disable();
  return pane;
}

// Serves both the heading strip and the file list, which are the same class. The heading gets its
// three cells here, while the list gets only its column count and no rows.
wxWindow* NewList(wxWindow* parent, const ControlRow& row) {
  auto* list = new wxSkinListCtrl(parent, row.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                                  "wxSkinCheckBox");
  list->SetBackgroundColour(kListGrey);
  if (row.kind == K::kListHeader) {
    list->Disable();  // the header takes no clicks
    AddHeaderColumns(*list);
  } else {
    list->SetColumnCount(3);
  }
  return list;
}

wxWindow* NewText(wxWindow* parent, const ControlRow& row) {
  auto* text = new wxStaticText(parent, row.id, wxString::FromUTF8(row.label), wxDefaultPosition, wxDefaultSize,
                                wxNO_BORDER, "wxSkinStaticText");
  text->SetBackgroundColour(row.background);
  text->SetForegroundColour(row.foreground);
  // For kDefault no font is set at all, so the control keeps the one it was created with.
  if (row.font != TextFont::kDefault) text->SetFont(FontOf(row.font));
  return text;
}

wxWindow* NewPicture(wxWindow* parent, const ControlRow& row) {
  auto* image =
      new wxSkinImage(parent, row.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinCheckBox");
  image->SetNormalImage(row.masked ? wxSkinTool::LoadMaskedImage(row.image) : wxSkinTool::LoadImage(row.image));
  return image;
}

// Creates the window for a row, with default position and size since the skin supplies both later.
// The switch has no default label, which lets a compiler warn when a new ControlKind is not
// handled; the null after it is reached only by a value outside the enum.
wxWindow* NewControl(wxWindow* parent, const ControlRow& row) {
  switch (row.kind) {
    case K::kPane: return NewPane(parent, row);
    case K::kListHeader:
    case K::kList: return NewList(parent, row);
    case K::kButton:
      return new wxSkinButton(parent, row.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                              "wxSkinButton");
    case K::kListSlider: {
      auto* slider =
          new wxSkinVSlider(parent, row.id, 100, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinGauge");
      // The list slider's range is set here, whereas the two filled sliders get theirs at the end
      // of BuildMainWindowControls, where each needs a different one.
      slider->SetMax(1000);
      return slider;
    }
    case K::kFilledSlider: {
      // The fill image is the playback position's bar until the skin gives each its own. The loading bar also
      // shows the clip's marks.
      auto* slider = row.id == kIdLoadingBar
                         ? new SeekBar(parent, row.id, 100, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinGauge")
                         : new wxSkinFilledSlider(parent, row.id, 100, wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                                                  "wxSkinGauge");
      slider->SetPressedImage(wxSkinTool::LoadImage("/skin/main/viewer_main_loading_bar.png"));
      return slider;
    }
    case K::kText: return NewText(parent, row);
    case K::kPicture: return NewPicture(parent, row);
  }
  return nullptr;
}

// Every skin name with its window, in the engine's visiting order.
void RegisterAll(wxSkinManager& skin, const MainWindowParts& parts) {
  // The two windows take places 1 and 2 and have no rows, so row places start at 3. The casts
  // bring both to wxWindow*, the type the tuple holds.
  std::vector<std::tuple<int, const char*, wxWindow*>> names = {
      {1, "PlayerFrame", static_cast<wxWindow*>(parts.frame)}, {2, "CaptureFrame", static_cast<wxWindow*>(parts.info)}};
  const std::vector<ControlRow>& rows = MainWindowRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Reads by_row by the row's index with no bounds check, so every control must have been
    // created before this runs.
    names.emplace_back(rows[i].registered_at, rows[i].skin_name, parts.by_row[i]);
    // A second name is one more entry for the same window. btn_fileopen, for example, is
    // registered at place 6 and again as btn_file_open at place 52.
    if (rows[i].second_name) names.emplace_back(rows[i].second_registered_at, rows[i].second_name, parts.by_row[i]);
  }
  // Sorting separates registration from creation: btn_folderopen at place 5 goes before
  // btn_fileopen at 6, although its row comes later in the table.
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  // The list's second registration under its own name is refused by the engine, as it must be.
  for (const auto& [place, name, window] : names) skin.RegisterWindow(name, window);
}

}  // namespace

// The map, sound and unit rules come in opposite pairs, so exactly one control of each pair is
// shown. With a default ShownState (no video, no map, not muted, km/h) the result is btn_map_on,
// btn_volume and img_gpskm shown, with their partners and both video panes hidden.
bool IsShown(Shown rule, const ShownState& state) {
  switch (rule) {
    case Shown::kAlways: return true;
    case Shown::kWithVideo: return state.video;
    case Shown::kNever: return false;
    case Shown::kWhileMapHidden: return !state.map_shown;
    case Shown::kWhileMapShown: return state.map_shown;
    case Shown::kWhileSounding: return !state.muted;
    case Shown::kWhileMuted: return state.muted;
    case Shown::kInKmh: return state.kmh;
    case Shown::kInMph: return !state.kmh;
  }
  return true;
}

// Built once, on the first call, and never changed afterwards. References and pointers to rows
// therefore stay valid until the program ends, which FindRow and ControlOf rely on.
const std::vector<ControlRow>& MainWindowRows() {
  static const std::vector<ControlRow> rows = MakeRows();
  return rows;
}

// Compares first names only, so "btn_file_open", a second name, gives null while "btn_fileopen" is
// found. The name must not be null, because strcmp reads it.
const ControlRow* FindRow(const char* skin_name) {
  for (const ControlRow& row : MainWindowRows()) {
    if (std::strcmp(row.skin_name, skin_name) == 0) return &row;
  }
  return nullptr;
}

// Works out the index from the row's address, so the argument must be a reference into
// MainWindowRows; a copied ControlRow would make the subtraction meaningless. The row of
// btn_sln_up is the fifth, so its index is 4 and the result is by_row[4]. Before the controls are
// built by_row is too short for the index, and the result is null.
wxWindow* ControlOf(const MainWindowParts& parts, const ControlRow& row) {
  const std::vector<ControlRow>& rows = MainWindowRows();
  const std::size_t index = static_cast<std::size_t>(&row - rows.data());
  return index < parts.by_row.size() ? parts.by_row[index] : nullptr;
}

// Both parts.frame and parts.info must be set by the caller, since they serve as parents here and
// are registered as well.
void BuildMainWindowControls(wxSkinManager& skin, MainWindowParts& parts, wxSkinListOwner* list_owner) {
  wxWindow* const frame = static_cast<wxWindow*>(parts.frame);
  wxWindow* const info = static_cast<wxWindow*>(parts.info);
  // Cleared first so that the pushes below start again at index 0 and stay in step with the table.
  parts.by_row.clear();
  for (const ControlRow& row : MainWindowRows()) {
    wxWindow* control = NewControl(row.in_info_window ? info : frame, row);
    // The tip follows from the command, not the button, so btn_play and btn_pause start with the
    // same one.
    if (row.kind == K::kButton) control->SetToolTip(wxString::FromUTF8(ToolTipOf(row.command)));
    row.store(parts, control);
    // Exactly one push per row, whatever its kind; skipping one would shift every later control to
    // the wrong row.
    parts.by_row.push_back(control);
  }
  RegisterAll(skin, parts);

  // The named members used from here on are filled by the store calls in the loop, so this part
  // has to come after it.
  parts.img_list_listctrl->SetOwner(list_owner);
  parts.btxt_play_hour->SetLabel("00:00");
  parts.btxt_tot_hour->SetLabel("/00:00");
  // A range of 1 with the value at 0 puts the loading bar at its start without a range of zero.
  // The volume slider counts from 0 to 100 and also starts at 0.
  parts.sln_main_loading->SetMax(1);
  parts.sln_main_loading->SetValue(0);
  parts.sln_volume->SetMax(100);
  parts.sln_volume->SetValue(0);
}

}  // namespace tarvix
