#pragma once
// The windows and controls of the program, grouped per top-level window and named after their skin names. Each
// window builder of TarvixApp fills its own group; the application object owns none of them (the toolkit destroys
// controls with their parents, and every other window is a child of the main window).

class wxMainFrame;
class wxCaptureFrame;
class wxSkinFrame;
class wxWindow;
class wxStaticText;
class wxSkinButton;
class wxSkinFilledSlider;
class wxSkinVSlider;
class wxSkinImage;
class wxSkinListCtrl;
class wxMapFrame;
class wxBrowserPane;
class wxSetFrame;
class wxComboBox;
class wxTextCtrl;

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
  wxSkinFilledSlider* sln_main_loading = nullptr;  // playback position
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
  wxSkinImage* gsensor_bk = nullptr;  // G-sensor graph background
  wxStaticText* btxt_gsensor_x = nullptr;
  wxStaticText* btxt_gsensor_y = nullptr;
  wxStaticText* btxt_gsensor_z = nullptr;
  wxStaticText* btxt_gpsspeed = nullptr;
  wxStaticText* btxt_gpslat = nullptr;
  wxStaticText* btxt_gpslon = nullptr;
};

// Skin file skin_map.xml.
struct MapWindowParts {
  wxMapFrame* frame = nullptr;             // "MapFrame"
  wxSkinImage* img_map_title = nullptr;    // "img_map_title", the title picture
  wxBrowserPane* webbrowser = nullptr;     // "webbrowser", the browser pane showing the map page
};

// Skin file skin_set.xml: the settings window with its option faces (n: unselected, p: selected), clock faces,
// buttons, time-zone box and clock fields.
struct SettingsWindowParts {
  wxSetFrame* frame = nullptr;  // "SetFrame"
  wxSkinButton* rd_voiceoffn = nullptr;
  wxSkinButton* rd_voiceoffp = nullptr;
  wxSkinButton* rd_voicelown = nullptr;
  wxSkinButton* rd_voicelowp = nullptr;
  wxSkinButton* rd_voicemidn = nullptr;
  wxSkinButton* rd_voicemidp = nullptr;
  wxSkinButton* rd_voicehighn = nullptr;
  wxSkinButton* rd_voicehighp = nullptr;
  wxSkinButton* rd_micoffn = nullptr;
  wxSkinButton* rd_micoffp = nullptr;
  wxSkinButton* rd_miclown = nullptr;
  wxSkinButton* rd_miclowp = nullptr;
  wxSkinButton* rd_micmidn = nullptr;
  wxSkinButton* rd_micmidp = nullptr;
  wxSkinButton* rd_michighn = nullptr;
  wxSkinButton* rd_michighp = nullptr;
  wxSkinButton* rd_sensLn = nullptr;
  wxSkinButton* rd_sensLp = nullptr;
  wxSkinButton* rd_sensMn = nullptr;
  wxSkinButton* rd_sensMp = nullptr;
  wxSkinButton* rd_sensHn = nullptr;
  wxSkinButton* rd_sensHp = nullptr;
  wxSkinButton* rd_parkALLn = nullptr;
  wxSkinButton* rd_parkALLp = nullptr;
  wxSkinButton* rd_parkMOTIONn = nullptr;
  wxSkinButton* rd_parkMOTIONp = nullptr;
  wxSkinButton* rd_volcut118n = nullptr;
  wxSkinButton* rd_volcut118p = nullptr;
  wxSkinButton* rd_volcut120n = nullptr;
  wxSkinButton* rd_volcut120p = nullptr;
  wxSkinButton* rd_volcut122n = nullptr;
  wxSkinButton* rd_volcut122p = nullptr;
  wxSkinButton* rd_volcut237n = nullptr;
  wxSkinButton* rd_volcut237p = nullptr;
  wxSkinButton* rd_volcut240n = nullptr;
  wxSkinButton* rd_volcut240p = nullptr;
  wxSkinButton* rd_volcut243n = nullptr;
  wxSkinButton* rd_volcut243p = nullptr;
  wxSkinButton* cb_settimen = nullptr;  // clock option off
  wxSkinButton* cb_settimep = nullptr;  // clock option on
  wxSkinButton* btn_selmem = nullptr;
  wxSkinButton* btn_setsave = nullptr;
  wxComboBox* comboGMT = nullptr;
  wxTextCtrl* txtctrlYear = nullptr;
  wxTextCtrl* txtctrlMonth = nullptr;
  wxTextCtrl* txtctrlDay = nullptr;
  wxTextCtrl* txtctrlHour = nullptr;
  wxTextCtrl* txtctrlMin = nullptr;
  wxTextCtrl* txtctrlSec = nullptr;
};
