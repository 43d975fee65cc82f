#pragma once
// The main window's windows and controls, named after their skin names: what the builder creates and the parts
// of the main window use.
#include <vector>

class wxMainFrame;
class wxCaptureFrame;
class wxWindow;
class wxStaticText;
class wxSkinButton;
class wxSkinFilledSlider;
class wxSkinVSlider;
class wxSkinImage;
class wxSkinListCtrl;

// Skin file skin_main.xml: the main window, the information window, and the main window's controls in the order
// the builder creates them.
struct MainWindowParts {
  wxMainFrame* frame = nullptr;     // "PlayerFrame"
  wxCaptureFrame* info = nullptr;   // "CaptureFrame", the information window
  wxWindow* videoplayer0 = nullptr;  // pane of player 0 (front camera)
  wxWindow* videoplayer1 = nullptr;  // pane of player 1 (rear camera)
  wxSkinListCtrl* img_list_title_listctrl = nullptr;  // the file list's header
  wxSkinListCtrl* img_list_listctrl = nullptr;        // the file list's rows
  wxSkinButton* btn_sln_up = nullptr;
  wxSkinButton* btn_sln_down = nullptr;
  wxSkinVSlider* sln_file_list = nullptr;
  wxSkinButton* btn_play = nullptr;
  wxSkinButton* btn_stop = nullptr;
  wxSkinButton* btn_pause = nullptr;
  wxSkinButton* btn_next = nullptr;
  wxSkinButton* btn_re = nullptr;  // previous recording
  wxSkinButton* btn_map_off = nullptr;
  wxSkinButton* btn_map_on = nullptr;
  wxSkinButton* btn_info = nullptr;
  wxSkinButton* btn_format = nullptr;
  wxSkinButton* btn_1x = nullptr;
  wxSkinButton* btn_2x = nullptr;
  wxSkinButton* btn_3x = nullptr;
  wxSkinButton* btn_4x = nullptr;
  wxSkinButton* btn_volume = nullptr;
  wxSkinButton* btn_volume_mute = nullptr;
  wxSkinButton* btn_homepage = nullptr;
  wxSkinButton* btn_speed = nullptr;
  wxStaticText* txt_filename = nullptr;
  wxStaticText* txt_filetype = nullptr;
  wxStaticText* btxt_play_hour = nullptr;
  wxStaticText* btxt_tot_hour = nullptr;
  wxStaticText* btxt_real_time = nullptr;  // the date and time of the picture shown
  wxSkinFilledSlider* sln_main_loading = nullptr;  // playback position; a tarvix::SeekBar with the clip's marks
  wxSkinFilledSlider* sln_volume = nullptr;
  wxSkinImage* img_gpsmph = nullptr;
  wxSkinImage* img_gpskm = nullptr;
  wxSkinButton* btn_fileopen = nullptr;  // also registered as "btn_file_open"
  wxSkinButton* btn_folderopen = nullptr;
  wxSkinButton* btn_filesave = nullptr;
  wxSkinButton* btn_changeview = nullptr;
  wxSkinButton* btn_setting = nullptr;
  wxSkinButton* btn_capture = nullptr;
  wxSkinButton* btn_allfile = nullptr;
  wxSkinButton* btn_normal = nullptr;
  wxSkinButton* btn_event = nullptr;
  wxSkinButton* btn_park = nullptr;
  wxSkinButton* btn_drives = nullptr;      // the drive list
  wxSkinButton* btn_graph_span = nullptr;  // the graphs over the drive or the recording
  wxSkinImage* gsensor_bk = nullptr;  // G-sensor graph background
  wxStaticText* btxt_gsensor_x = nullptr;
  wxStaticText* btxt_gsensor_y = nullptr;
  wxStaticText* btxt_gsensor_z = nullptr;
  wxStaticText* btxt_gpsspeed = nullptr;
  wxStaticText* btxt_gpslat = nullptr;
  wxStaticText* btxt_gpslon = nullptr;
  wxSkinButton* btn_remove_card = nullptr;       // safe removal of the card, beside the format button
  wxSkinButton* btn_info_remove_card = nullptr;  // the same in the information window
  wxSkinButton* btn_mark_in = nullptr;           // the clip's start at the playing time
  wxSkinButton* btn_mark_out = nullptr;          // the clip's end
  wxSkinButton* btn_export_clip = nullptr;       // "Export clip…"
  // Every control again, in the order of the control table's rows.
  std::vector<wxWindow*> by_row;
};
