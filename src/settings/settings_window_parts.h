#pragma once
// The settings window and its controls, named after their skin names.

class wxSetFrame;
class wxSkinButton;
class wxComboBox;
class wxTextCtrl;
class wxStaticText;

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
  // Beyond the original window: says when the values shown were not read from the camera.
  wxStaticText* txt_setting_note = nullptr;
};
