/*
 * Turns the constexpr tables of buttons and clock fields into live wxWidgets controls and hands
 * those to the skin engine. Table rows carry pointers to members of SettingsWindowParts, so
 * creation stores each control through the same row that registration later reads.
 * CreateSettingsControls must therefore run before RegisterSettingsWindow on the same parts.
 */
#include "settings/set_frame_controls.h"

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/set_frame.h"
#include "settings/time_zones.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"

namespace tarvix {

namespace {

void CreateButton(SettingsWindowParts& parts, const SettingsButton& button) {
  // Skinned buttons with an empty label: the skin's images carry the option texts.
  parts.*button.member = new wxSkinButton(parts.frame, button.id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                          wxNO_BORDER, "wxSkinButton");
}

wxArrayString TimeZoneChoices() {
  wxArrayString choices;
  for (const char* text : TimeZoneTexts()) choices.Add(wxString::FromUTF8(text));
  return choices;
}

// One walk serves creation and registration, so a row added to a table gets both and the two
// orders cannot drift apart.
template <typename Visit>
void ForEachButton(Visit visit) {
  for (const SettingsOption& option : kSettingsOptions) {
    visit(option.unselected);
    visit(option.selected);
  }
  for (const SettingsButton& button : kSettingsCommandButtons) visit(button);
}

}  // namespace

// Either face leads to the same row: 443 and 446 both give VoiceRecord code 1. The clock faces 413
// and 429 are not options and give nullptr. The result points into the constexpr table, so it
// stays valid.
const SettingsOption* FindOptionByFaceId(int id) {
  for (const SettingsOption& option : kSettingsOptions)
    if (option.unselected.id == id || option.selected.id == id) return &option;
  return nullptr;
}

// parts.frame must be set beforehand. As parent it deletes the controls, so the pointers in parts
// must not be deleted separately or used after the window is gone.
void CreateSettingsControls(SettingsWindowParts& parts) {
  ForEachButton([&](const SettingsButton& button) { CreateButton(parts, button); });
  for (const SettingsTextField& field : kClockFields)
    parts.*field.member = new wxTextCtrl(parts.frame, field.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  parts.comboGMT = new wxComboBox(parts.frame, kTimeZoneBoxId, wxString::FromUTF8(kInitialTimeZoneText),
                                  wxDefaultPosition, wxDefaultSize, TimeZoneChoices(), 0);
  // Its size is the skin's; a longer note wraps inside it.
  parts.txt_setting_note = new wxStaticText(parts.frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                            wxST_NO_AUTORESIZE);
  parts.txt_setting_note->SetForegroundColour(wxColour(240, 180, 60));
  parts.txt_setting_note->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
}

void RegisterSettingsWindow(wxSkinManager& skin, const SettingsWindowParts& parts) {
  ForEachButton([&](const SettingsButton& button) { skin.RegisterWindow(button.name, parts.*button.member); });
  for (const SettingsTextField& field : kClockFields) skin.RegisterWindow(field.name, parts.*field.member);
  skin.RegisterWindow(kTimeZoneBoxName, parts.comboGMT);
  skin.RegisterWindow(kSettingsNoteName, parts.txt_setting_note);
  skin.RegisterWindow(kSettingsFrameName, parts.frame);
}

}  // namespace tarvix
