#pragma once
// The settings window's controls: their skin names and window ids in one table, how they are created and how they are
// registered with the skin engine.
#include <array>
#include <cstdint>

#include "settings/settings_window_parts.h"
#include "settings/camera_settings.h"

class wxSkinManager;

namespace tarvix {

// One skinned button of the settings window: its skin name, window id and place in the parts.
struct SettingsButton {
  const char* name;
  int id;
  wxSkinButton* SettingsWindowParts::*member;
};

// One option of a choice group: two faces at the same place, the selected one shown only while the group's field
// holds the option's code.
struct SettingsOption {
  int32_t CameraSettings::*field;
  int32_t code;
  SettingsButton unselected;
  SettingsButton selected;
};

struct SettingsTextField {
  const char* name;
  int id;
  wxTextCtrl* SettingsWindowParts::*member;
};

inline constexpr int kClockOffFaceId = 413;
inline constexpr int kClockOnFaceId = 429;
inline constexpr int kSelectMemoryId = 414;
inline constexpr int kSaveSettingsId = 415;
inline constexpr int kTimeZoneBoxId = 430;
inline constexpr const char* kTimeZoneBoxName = "comboGMT";
inline constexpr const char* kSettingsFrameName = "SetFrame";
inline constexpr const char* kSettingsNoteName = "txt_setting_note";

#define TARVIX_FACE(name, id) SettingsButton{#name, id, &SettingsWindowParts::name}

// The five choice groups, option by option in code order.
inline constexpr std::array<SettingsOption, 19> kSettingsOptions{{
    {&CameraSettings::VoiceRecord, 0, TARVIX_FACE(rd_voiceoffn, 401), TARVIX_FACE(rd_voiceoffp, 417)},
    {&CameraSettings::VoiceRecord, 1, TARVIX_FACE(rd_voicelown, 443), TARVIX_FACE(rd_voicelowp, 446)},
    {&CameraSettings::VoiceRecord, 2, TARVIX_FACE(rd_voicemidn, 444), TARVIX_FACE(rd_voicemidp, 447)},
    {&CameraSettings::VoiceRecord, 3, TARVIX_FACE(rd_voicehighn, 445), TARVIX_FACE(rd_voicehighp, 448)},
    {&CameraSettings::VoiceGuide, 0, TARVIX_FACE(rd_micoffn, 403), TARVIX_FACE(rd_micoffp, 419)},
    {&CameraSettings::VoiceGuide, 1, TARVIX_FACE(rd_miclown, 449), TARVIX_FACE(rd_miclowp, 452)},
    {&CameraSettings::VoiceGuide, 2, TARVIX_FACE(rd_micmidn, 450), TARVIX_FACE(rd_micmidp, 453)},
    {&CameraSettings::VoiceGuide, 3, TARVIX_FACE(rd_michighn, 451), TARVIX_FACE(rd_michighp, 454)},
    {&CameraSettings::ShockSensitivity, 0, TARVIX_FACE(rd_sensLn, 404), TARVIX_FACE(rd_sensLp, 420)},
    {&CameraSettings::ShockSensitivity, 1, TARVIX_FACE(rd_sensMn, 405), TARVIX_FACE(rd_sensMp, 421)},
    {&CameraSettings::ShockSensitivity, 2, TARVIX_FACE(rd_sensHn, 406), TARVIX_FACE(rd_sensHp, 422)},
    {&CameraSettings::ParkingWatch, 0, TARVIX_FACE(rd_parkALLn, 407), TARVIX_FACE(rd_parkALLp, 423)},
    {&CameraSettings::ParkingWatch, 1, TARVIX_FACE(rd_parkMOTIONn, 408), TARVIX_FACE(rd_parkMOTIONp, 424)},
    {&CameraSettings::VoltageCut, 0, TARVIX_FACE(rd_volcut118n, 409), TARVIX_FACE(rd_volcut118p, 425)},
    {&CameraSettings::VoltageCut, 1, TARVIX_FACE(rd_volcut120n, 410), TARVIX_FACE(rd_volcut120p, 426)},
    {&CameraSettings::VoltageCut, 2, TARVIX_FACE(rd_volcut122n, 411), TARVIX_FACE(rd_volcut122p, 427)},
    {&CameraSettings::VoltageCut, 3, TARVIX_FACE(rd_volcut237n, 437), TARVIX_FACE(rd_volcut237p, 440)},
    {&CameraSettings::VoltageCut, 4, TARVIX_FACE(rd_volcut240n, 438), TARVIX_FACE(rd_volcut240p, 441)},
    {&CameraSettings::VoltageCut, 5, TARVIX_FACE(rd_volcut243n, 439), TARVIX_FACE(rd_volcut243p, 442)},
}};

// The buttons that are not option faces: the clock option's off and on faces, the folder and save buttons.
inline constexpr std::array<SettingsButton, 4> kSettingsCommandButtons{{
    TARVIX_FACE(cb_settimen, kClockOffFaceId),
    TARVIX_FACE(cb_settimep, kClockOnFaceId),
    TARVIX_FACE(btn_selmem, kSelectMemoryId),
    TARVIX_FACE(btn_setsave, kSaveSettingsId),
}};

#undef TARVIX_FACE

// The clock fields in the order of the clock texts: year, month, day, hour, minute, second.
inline constexpr std::array<SettingsTextField, 6> kClockFields{{
    {"txtctrlYear", 431, &SettingsWindowParts::txtctrlYear},
    {"txtctrlMonth", 432, &SettingsWindowParts::txtctrlMonth},
    {"txtctrlDay", 433, &SettingsWindowParts::txtctrlDay},
    {"txtctrlHour", 434, &SettingsWindowParts::txtctrlHour},
    {"txtctrlMin", 435, &SettingsWindowParts::txtctrlMin},
    {"txtctrlSec", 436, &SettingsWindowParts::txtctrlSec},
}};

// The option whose face (either one) has this window id, or nullptr.
const SettingsOption* FindOptionByFaceId(int id);

// Creates the 42 buttons (option faces in table order, then the clock faces, the folder and the save button), the
// six clock fields, the filled time-zone box and the note, all children of parts.frame, and stores them in the parts.
void CreateSettingsControls(SettingsWindowParts& parts);

// Registers every control under its skin name in creation order, then the window as "SetFrame".
void RegisterSettingsWindow(wxSkinManager& skin, const SettingsWindowParts& parts);

}  // namespace tarvix
