/*
 * Runs the settings window around one record: a read fills the record and then the controls,
 * button and combo box events change both, and a save writes the record out. Reading and saving
 * both take their folder from SettingsBase, which looks for cards anew each time. Parts() may be
 * null, so methods that fetch the controls from it check before touching any. Card lookup, folder
 * dialog, message box and clock are reached through services_, for which System() supplies the
 * real ones.
 */
#include "settings/set_frame.h"

#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "language/text_catalog.h"
#include "platform/cards.h"
#include "platform/window_geometry.h"
#include "platform/window_rect.h"
#include "settings/set_frame_controls.h"
#include "settings/time_zones.h"
#include "skin/skin_button.h"

namespace {

// The text is translated only when the dialog is built, so it follows the language in use at that
// moment.
constexpr const char* kPickFolderTitle = N_("Please select a folder:");

std::string FirstCardRoot() {
  const std::vector<std::string> cards = tarvix::EnumerateCards();
  return cards.empty() ? std::string() : cards.front();
}

std::optional<wxString> PickFolderWithDialog() {
  // No owner: the browser stands on its own, above every other window, in the middle of the screen.
  wxDirDialog dialog(nullptr, wxGetTranslation(kPickFolderTitle), wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxSTAY_ON_TOP);
  dialog.CentreOnScreen();
  // Cancelling and an empty path both come back as nullopt, which PickFolder takes as "change
  // nothing".
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const wxString path = dialog.GetPath();
  if (path.empty()) return std::nullopt;
  return path;
}

void ShowMessageBox(const wxString& text, const wxString& caption) {
  wxMessageBox(text, caption, wxOK | wxCENTRE | wxSTAY_ON_TOP, nullptr);
}

std::tm CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void ShowFace(wxSkinButton* selected, wxSkinButton* unselected, bool select) {
  // Hide first, so the two faces at one place never show together.
  (select ? unselected : selected)->Hide();
  (select ? selected : unselected)->Show();
}

}  // namespace

SetFrameServices SetFrameServices::System() {
  return {FirstCardRoot, PickFolderWithDialog, ShowMessageBox, CurrentLocalTime};
}

// One handler takes the whole id range and tells the buttons apart itself; an id it does not know
// is skipped, so that other handlers still get it.
wxBEGIN_EVENT_TABLE(wxSetFrame, wxSkinFrame)
  EVT_COMMAND_RANGE(401, 454, wxEVT_BUTTON, wxSetFrame::OnSettingsButton)
  EVT_COMBOBOX(tarvix::kTimeZoneBoxId, wxSetFrame::OnTimeZoneSelected)
  EVT_LEFT_DOWN(wxSetFrame::OnLeftDown)
  EVT_LEFT_UP(wxSetFrame::OnMouseUp)
  EVT_MIDDLE_UP(wxSetFrame::OnMouseUp)
  EVT_RIGHT_UP(wxSetFrame::OnMouseUp)
wxEND_EVENT_TABLE()

wxSetFrame::wxSetFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxSkinFrame(parent, id, title, background, pos, size, style, name) {}

void wxSetFrame::Open() {
  ReadAndShow();
  Show();
  Raise();
}

// Cards are enumerated once per call: the lambda hands the same answer on instead of asking again.
// The detected flag is updated before the choice, because the choice is made from the location
// that holds it.
std::string wxSetFrame::SettingsBase() {
  // A card put in since start-up counts as detected from now on.
  const std::string first = services_.first_card_root ? services_.first_card_root() : std::string();
  tarvix::NoteCardsFound(*location_, !first.empty());
  // Read from where the save writes, so that an unchanged save gives the camera back its own file.
  return tarvix::ChooseSettingsBase(*location_, [&first] { return first; });
}

void wxSetFrame::ReadAndShow() {
  const tarvix::SettingsReadResult read = tarvix::ReadSettings(record_, SettingsBase());
  RefreshFromRecord();
  if (SettingsWindowParts* parts = Parts()) {
    parts->txt_setting_note->SetLabel(wxString::FromUTF8(tarvix::SettingsReadNote(read)));
    // Wrap puts line breaks into the label as it stands, so it has to follow each SetLabel.
    parts->txt_setting_note->Wrap(parts->txt_setting_note->GetSize().x);
  }
}

void wxSetFrame::RefreshFromRecord() {
  SettingsWindowParts* parts = Parts();
  if (!parts) return;
  for (const tarvix::SettingsOption& option : tarvix::kSettingsOptions)
    ShowFace(parts->*option.selected.member, parts->*option.unselected.member, record_.*option.field == option.code);
  // With the clock option still on, the fields are left alone, so a time already typed survives
  // the reading of a newly picked folder.
  if (!record_.clock_option) ShowClockOff(*parts);
  ShowZone(*parts);
}

// Shows the record's zone as a list entry where one fits, otherwise as free text. The entry now
// displayed is passed to the lookup along with the code.
void wxSetFrame::ShowZone(SettingsWindowParts& parts) {
  wxComboBox* box = parts.comboGMT;
  const int shown_index = box->FindString(box->GetValue(), true);
  const std::optional<int> shown = shown_index == wxNOT_FOUND ? std::nullopt : std::optional<int>(shown_index);
  const std::optional<int> entry = tarvix::TimeZoneEntryOfCode(record_.zone_code, shown);
  if (entry) {
    // Text and selection are compared separately, since the box can hold an entry's text while
    // nothing is selected. When both already agree, the box is not touched.
    if (entry != shown || box->GetSelection() != *entry) box->SetSelection(*entry);
  } else {
    box->SetValue(wxString::FromUTF8(tarvix::TimeZoneTextOfCode(record_.zone_code)));
  }
}

void wxSetFrame::SelectOption(const tarvix::SettingsOption& chosen) {
  SettingsWindowParts* parts = Parts();
  if (!parts || record_.*chosen.field == chosen.code) return;
  for (const tarvix::SettingsOption& option : tarvix::kSettingsOptions) {
    // Only the faces of the same field are redrawn. Going from VoiceRecord 2 to 3 turns the face
    // of code 2 to unselected and that of code 3 to selected, while VoiceGuide stays as it is.
    if (option.field != chosen.field) continue;
    ShowFace(parts->*option.selected.member, parts->*option.unselected.member, option.code == chosen.code);
  }
  record_.*chosen.field = chosen.code;
}

// Changes the controls only; clock_option is the caller's to keep in step.
void wxSetFrame::ShowClockOff(SettingsWindowParts& parts) {
  ShowFace(parts.cb_settimep, parts.cb_settimen, false);
  for (const tarvix::SettingsTextField& field : tarvix::kClockFields) (parts.*field.member)->Hide();
}

void wxSetFrame::ToggleClock() {
  SettingsWindowParts* parts = Parts();
  if (!parts) return;
  if (record_.clock_option) {
    ShowClockOff(*parts);
    record_.clock_option = false;
    return;
  }
  ShowFace(parts->cb_settimep, parts->cb_settimen, true);
  for (const tarvix::SettingsTextField& field : tarvix::kClockFields) (parts->*field.member)->Clear();
  // Kept so that Save can tell whether the user has edited the fields since they were filled.
  clock_filled_ = tarvix::ClockTextsFor(services_.local_time());
  ShowClockTexts(*parts, clock_filled_);
  for (const tarvix::SettingsTextField& field : tarvix::kClockFields) (parts->*field.member)->Show();
  record_.clock_option = true;
}

// Values and kClockFields are paired by index, so both must run from year to second. ChangeValue,
// unlike SetValue, sends no text event.
void wxSetFrame::ShowClockTexts(SettingsWindowParts& parts, const tarvix::ClockTexts& texts) {
  const std::string* const values[] = {&texts.year, &texts.month, &texts.day, &texts.hour, &texts.minute, &texts.second};
  for (size_t i = 0; i < tarvix::kClockFields.size(); ++i)
    (parts.*tarvix::kClockFields[i].member)->ChangeValue(wxString::FromUTF8(*values[i]));
}

tarvix::ClockTexts wxSetFrame::ClockFieldTexts(const SettingsWindowParts& parts) const {
  const auto text = [&](wxTextCtrl* SettingsWindowParts::*member) { return (parts.*member)->GetValue().utf8_string(); };
  return {text(&SettingsWindowParts::txtctrlYear), text(&SettingsWindowParts::txtctrlMonth),
          text(&SettingsWindowParts::txtctrlDay),  text(&SettingsWindowParts::txtctrlHour),
          text(&SettingsWindowParts::txtctrlMin),  text(&SettingsWindowParts::txtctrlSec)};
}

void wxSetFrame::PickFolder() {
  const std::optional<wxString> folder = services_.pick_folder();
  if (!folder) return;
  tarvix::LocationState& location = *location_;
  location.chosen_folder = folder->utf8_string();
  // Both location members must be set before the read below, because SettingsBase chooses the
  // folder from them.
  location.folder_chosen = true;
  // The camera's settings in that folder, so that saving there does not put the window's defaults over them.
  ReadAndShow();
}

// The base is fixed once at the start and handed to the write through the lambda, so the write
// does not enumerate the cards a second time.
void wxSetFrame::Save() {
  const std::string base = SettingsBase();
  if (SettingsWindowParts* parts = Parts()) {
    record_.clock = ClockFieldTexts(*parts);
    // Fields left as they were filled in mean "set the clock to now": now is the moment of saving.
    if (record_.clock_option && record_.clock == clock_filled_) {
      // Editing a single field keeps all six as typed. Filled at 14:05:10 and saved at 14:06:00,
      // an untouched clock is written as 14:06:00; with just the day changed, it keeps 14:05:10.
      record_.clock = tarvix::ClockTextsFor(services_.local_time());
      ShowClockTexts(*parts, record_.clock);
    }
  }
  const tarvix::SettingsWriteResult result = tarvix::WriteSettings(record_, *location_, [base] { return base; });
  if (tarvix::NeedsCheckPathMessage(result))
    services_.show_message(wxGetTranslation(tarvix::kCheckPathMessage), wxGetTranslation(tarvix::kCheckPathCaption));
  // Reached whatever the result of the write, after any message has been dismissed.
  Hide();
}

void wxSetFrame::SnapToMainWindow() {
  const wxWindow* main_window = MainWindow();
  if (!main_window) return;
  const std::optional<tarvix::ScreenPoint> snapped =
      tarvix::SnapToLeftEdge(tarvix::ScreenRectOf(*this), tarvix::ScreenRectOf(*main_window));
  if (snapped) Move(snapped->x, snapped->y);
}

// Hide() ends up here as Show(false), so saving and the close box both bring back a main window
// that OnMaximizeToggled had hidden.
bool wxSetFrame::Show(bool show) {
  const bool changed = wxSkinFrame::Show(show);
  if (!show && MainWindow() && !MainWindow()->IsShown()) MainWindow()->Show();
  return changed;
}

void wxSetFrame::OnCloseBox() {
  // Without this, the next Open could find the option still on and leave the old clock fields
  // showing.
  record_.clock_option = false;
  Hide();
}

void wxSetFrame::OnMaximizeToggled(bool maximized) {
  if (maximized && MainWindow()) MainWindow()->Hide();
}

void wxSetFrame::OnSettingsButton(wxCommandEvent& event) {
  if (!Parts()) {
    event.Skip();
    return;
  }
  const int id = event.GetId();
  if (const tarvix::SettingsOption* option = tarvix::FindOptionByFaceId(id)) {
    SelectOption(*option);
  } else if (id == tarvix::kClockOffFaceId || id == tarvix::kClockOnFaceId) {
    // Either face leads to the same toggle: the record, not the id clicked, decides the direction.
    ToggleClock();
  } else if (id == tarvix::kSelectMemoryId) {
    PickFolder();
  } else if (id == tarvix::kSaveSettingsId) {
    Save();
  } else {
    event.Skip();
  }
}

void wxSetFrame::OnTimeZoneSelected(wxCommandEvent& event) {
  SettingsWindowParts* parts = Parts();
  if (!parts) {
    event.Skip();
    return;
  }
  const int index = parts->comboGMT->GetSelection();
  if (index == wxNOT_FOUND) return;
  const std::string code = tarvix::ZoneCodeOfEntry(index);
  // An entry without a code leaves the record's zone as it was.
  if (!code.empty()) record_.zone_code = code;
}

void wxSetFrame::OnLeftDown(wxMouseEvent& event) {
  // The callback is optional and runs before the frame gets the click for its dragging.
  if (raise_tool_windows_) raise_tool_windows_();
  event.Skip();  // the frame's own dragging
}

void wxSetFrame::OnMouseUp(wxMouseEvent& event) {
  SnapToMainWindow();
  event.Skip();  // the frame ends its drag
}
