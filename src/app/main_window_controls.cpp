#include "app/main_window_controls.h"

#include <wx/font.h>
#include <wx/stattext.h>

#include <initializer_list>
#include <utility>

#include "app/capture_frame.h"
#include "app/main_frame.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_list_owner.h"
#include "skin/skin_manager.h"
#include "skin/skin_vslider.h"

namespace tarvix {
namespace {

const wxColour kPanelGrey(61, 61, 61);
const wxColour kListGrey(52, 52, 52);
const wxColour kTextPanel(39, 39, 39);
const wxColour kTelemetryPanel(32, 32, 32);
const wxColour kNameText(194, 193, 194);

// The header's texts carry their own padding.
const char* const kHeaderTexts[3] = {" 타입", "   날짜", "                파일명    "};

wxWindow* NewVideoPane(wxWindow* parent) {
  // Plain and disabled: the main window takes the mouse over it (double clicks enlarge a pane).
  auto* pane = new wxWindow(parent, kIdVideoPane, wxDefaultPosition, wxDefaultSize, 0, "panel");
  pane->SetBackgroundColour(*wxBLACK);
  pane->Disable();
  return pane;
}

wxSkinListCtrl* NewList(wxWindow* parent) {
  auto* list = new wxSkinListCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER,
                                  "wxSkinCheckBox");
  list->SetBackgroundColour(kListGrey);
  return list;
}

wxSkinButton* NewButton(wxWindow* parent, int id) {
  return new wxSkinButton(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinButton");
}

wxStaticText* NewText(wxWindow* parent, const wxString& label, const wxColour& background, const wxColour& text) {
  auto* control =
      new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinStaticText");
  control->SetBackgroundColour(background);
  control->SetForegroundColour(text);
  return control;
}

wxStaticText* NewText(wxWindow* parent, const wxString& label, const wxColour& background, const wxColour& text,
                      const wxFont& font) {
  wxStaticText* control = NewText(parent, label, background, text);
  control->SetFont(font);
  return control;
}

// Position and volume bars; the fill image is the playback position's bar until the skin gives each its own.
wxSkinFilledSlider* NewFilledSlider(wxWindow* parent, int id) {
  auto* slider =
      new wxSkinFilledSlider(parent, id, 100, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinGauge");
  slider->SetPressedImage(wxSkinTool::LoadImage("/skin/main/viewer_main_loading_bar.png"));
  return slider;
}

wxSkinImage* NewPicture(wxWindow* parent, const wxImage& picture) {
  auto* image =
      new wxSkinImage(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinCheckBox");
  image->SetNormalImage(picture);
  return image;
}

wxFont BoldModern(int points) {
  return wxFont(points, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
}

void AddHeaderColumns(wxSkinListCtrl& header) {
  for (int column = 0; column < 3; ++column) {
    wxSkinListItem cell;
    cell.width = kListColumnWidths[column];
    cell.height = kListCellHeight;
    cell.font = wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    cell.text = wxString::FromUTF8(kHeaderTexts[column]);
    cell.background = kPanelGrey;
    cell.foreground = *wxWHITE;
    header.AddColumn(cell);
  }
}

// Rows 1 to 42 of the control table.
void CreatePanesListAndPlayback(MainWindowParts& p) {
  wxWindow* const f = static_cast<wxWindow*>(p.frame);
  p.videoplayer0 = NewVideoPane(f);
  p.videoplayer1 = NewVideoPane(f);
  p.img_list_title_listctrl = NewList(f);
  p.img_list_title_listctrl->Disable();  // the header takes no clicks
  p.img_list_listctrl = NewList(f);
  p.btn_sln_up = NewButton(f, kIdListUp);
  p.btn_sln_down = NewButton(f, kIdListDown);
  p.sln_file_list =
      new wxSkinVSlider(f, kIdFileListSlider, 100, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinGauge");
  p.sln_file_list->SetMax(1000);
  AddHeaderColumns(*p.img_list_title_listctrl);
  p.img_list_listctrl->SetColumnCount(3);
  p.btn_play = NewButton(f, kIdPlay);
  p.btn_stop = NewButton(f, kIdStop);
  p.btn_pause = NewButton(f, kIdPause);
  p.btn_next = NewButton(f, kIdNext);
  p.btn_re = NewButton(f, kIdPrevious);
  p.btn_map_off = NewButton(f, kIdMapOff);
  p.btn_map_on = NewButton(f, kIdMapOn);
  p.btn_info = NewButton(f, kIdInfo);
  p.btn_format = NewButton(f, kIdFormat);
  p.btn_1x = NewButton(f, kIdRateHalf);
  p.btn_2x = NewButton(f, kIdRateOne);
  p.btn_3x = NewButton(f, kIdRateOneAndHalf);
  p.btn_4x = NewButton(f, kIdRateTwo);
  p.btn_volume = NewButton(f, kIdVolume);
  p.btn_volume_mute = NewButton(f, kIdVolumeMute);
  p.btn_homepage = NewButton(f, kIdHomepage);
  p.btn_speed = NewButton(f, kIdSpeedUnit);
  p.txt_filename = NewText(f, wxEmptyString, kTextPanel, kNameText, BoldModern(10));
  p.txt_filetype = NewText(f, wxEmptyString, kTextPanel, kNameText);
  p.btxt_play_hour = NewText(f, wxEmptyString, kTextPanel, *wxWHITE);
  p.btxt_tot_hour = NewText(f, wxEmptyString, kTextPanel, *wxWHITE);
  p.sln_main_loading = NewFilledSlider(f, kIdLoadingBar);
  p.sln_volume = NewFilledSlider(f, kIdVolumeSlider);
  p.img_gpsmph = NewPicture(f, wxSkinTool::LoadMaskedImage("/skin/main/mph.png"));
  p.img_gpskm = NewPicture(f, wxSkinTool::LoadMaskedImage("/skin/main/kmph.png"));
  p.btn_fileopen = NewButton(f, kIdFileOpen);
  p.btn_folderopen = NewButton(f, kIdFolderOpen);
  p.btn_filesave = NewButton(f, kIdFileSave);
  p.btn_changeview = NewButton(f, kIdChangeView);
  p.btn_setting = NewButton(f, kIdSetting);
  p.btn_capture = NewButton(f, kIdCapture);
  p.btn_allfile = NewButton(f, kIdAllFiles);
  p.btn_normal = NewButton(f, kIdNormal);
  p.btn_event = NewButton(f, kIdEvent);
  p.btn_park = NewButton(f, kIdParking);
}

// Rows 43 to 49: the telemetry display.
void CreateTelemetryDisplay(MainWindowParts& p) {
  wxWindow* const f = static_cast<wxWindow*>(p.frame);
  p.gsensor_bk = NewPicture(f, wxSkinTool::LoadImage("/skin/main_zephra/gsensor_background.png"));
  p.btxt_gsensor_x = NewText(f, "X:0000", kTelemetryPanel, wxColour(230, 0, 0), BoldModern(9));
  p.btxt_gsensor_y = NewText(f, "Y:0000", kTelemetryPanel, wxColour(0, 140, 0), BoldModern(9));
  p.btxt_gsensor_z = NewText(f, "Z:0000", kTelemetryPanel, wxColour(0, 150, 220), BoldModern(9));
  p.btxt_gpsspeed = NewText(f, wxEmptyString, kTelemetryPanel, *wxWHITE,
                            wxFont(26, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  p.btxt_gpslat = NewText(f, "0", kTextPanel, *wxWHITE, BoldModern(9));
  p.btxt_gpslon = NewText(f, "0", kTextPanel, *wxWHITE, BoldModern(9));
}

void RegisterAll(wxSkinManager& skin, std::initializer_list<std::pair<const char*, wxWindow*>> windows) {
  for (const auto& [name, window] : windows) skin.RegisterWindow(name, window);
}

}  // namespace

void BuildMainWindowControls(wxSkinManager& skin, MainWindowParts& p, wxSkinListOwner* list_owner) {
  CreatePanesListAndPlayback(p);
  RegisterAll(skin, {{"PlayerFrame", static_cast<wxWindow*>(p.frame)},
                     {"CaptureFrame", static_cast<wxWindow*>(p.info)},
                     {"videoplayer0", p.videoplayer0},
                     {"videoplayer1", p.videoplayer1},
                     {"btn_folderopen", p.btn_folderopen},
                     {"btn_fileopen", p.btn_fileopen},
                     {"btn_filesave", p.btn_filesave},
                     {"btn_changeview", p.btn_changeview},
                     {"btn_setting", p.btn_setting},
                     {"btn_map_off", p.btn_map_off},
                     {"btn_map_on", p.btn_map_on},
                     {"btn_info", p.btn_info},
                     {"btn_format", p.btn_format},
                     {"btn_1x", p.btn_1x},
                     {"btn_2x", p.btn_2x},
                     {"btn_3x", p.btn_3x},
                     {"btn_4x", p.btn_4x},
                     {"btn_volume", p.btn_volume},
                     {"btn_volume_mute", p.btn_volume_mute},
                     {"btn_homepage", p.btn_homepage},
                     {"btn_speed", p.btn_speed},
                     {"btn_capture", p.btn_capture},
                     {"btn_allfile", p.btn_allfile},
                     {"btn_normal", p.btn_normal},
                     {"btn_event", p.btn_event},
                     {"btn_park", p.btn_park},
                     {"btn_play", p.btn_play},
                     {"btn_stop", p.btn_stop},
                     {"btn_pause", p.btn_pause},
                     {"btn_next", p.btn_next},
                     {"btn_re", p.btn_re},
                     {"sln_main_loading", p.sln_main_loading},
                     {"sln_volume", p.sln_volume},
                     {"img_gpsmph", p.img_gpsmph},
                     {"img_gpskm", p.img_gpskm},
                     {"txt_filename", p.txt_filename},
                     {"txt_filetype", p.txt_filetype},
                     {"btxt_play_hour", p.btxt_play_hour},
                     {"btxt_tot_hour", p.btxt_tot_hour}});
  CreateTelemetryDisplay(p);
  // The open-file button answers to both of its skin names; the list's second registration is refused.
  RegisterAll(skin, {{"gsensor_bk", p.gsensor_bk},
                     {"btxt_gsensor_x", p.btxt_gsensor_x},
                     {"btxt_gsensor_y", p.btxt_gsensor_y},
                     {"btxt_gsensor_z", p.btxt_gsensor_z},
                     {"btxt_gpsspeed", p.btxt_gpsspeed},
                     {"btxt_gpslat", p.btxt_gpslat},
                     {"btxt_gpslon", p.btxt_gpslon},
                     {"btn_sln_up", p.btn_sln_up},
                     {"btn_sln_down", p.btn_sln_down},
                     {"sln_file_list", p.sln_file_list},
                     {"img_list_listctrl", p.img_list_listctrl},
                     {"btn_file_open", p.btn_fileopen},
                     {"img_list_title_listctrl", p.img_list_title_listctrl},
                     {"img_list_listctrl", p.img_list_listctrl}});

  p.img_list_listctrl->SetOwner(list_owner);
  p.txt_filename->SetLabel(wxEmptyString);
  p.btxt_play_hour->SetLabel("00:00");
  p.btxt_tot_hour->SetLabel("/00:00");
  p.txt_filetype->SetLabel(wxEmptyString);
  p.sln_main_loading->SetMax(1);
  p.sln_main_loading->SetValue(0);
  p.sln_volume->SetMax(100);
  p.sln_volume->SetValue(0);
}

}  // namespace tarvix
