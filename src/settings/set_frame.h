#pragma once
// The camera settings window: option faces standing in for radio buttons, the time zone, the camera clock, the
// folder to write to, and saving "setup.new" for the camera.
#include <wx/string.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "settings/camera_settings.h"
#include "settings/settings_file.h"
#include "skin/skin_frame.h"

struct SettingsWindowParts;
class wxCommandEvent;
class wxMouseEvent;

namespace tarvix {
struct SettingsOption;
}

// What the window asks of the system, replaceable so that tests need no card and no modal dialog.
struct SetFrameServices {
  // Root of the first card found now; empty without a card.
  tarvix::CardRootSource first_card_root;
  // The folder the user picks to write to; nothing when the user cancels or no file-system folder was picked.
  std::function<std::optional<wxString>()> pick_folder;
  // A modal message box with an OK button.
  std::function<void(const wxString& text, const wxString& caption)> show_message;
  // The current local calendar time.
  std::function<std::tm()> local_time;

  // The system's own: card enumeration, the folder browser, the message box, the clock.
  static SetFrameServices System();
};

class wxSetFrame : public wxSkinFrame {
 public:
  wxSetFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& background = wxImage(),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
             const wxString& name = wxASCII_STR(wxFrameNameStr));

  // The window's controls, created by its builder. Until then its handlers only pass events on.
  void SetParts(SettingsWindowParts* parts) { parts_ = parts; }
  // A press on the window keeps the tool windows above other windows.
  void SetToolWindowRaiser(std::function<void()> raise) { raise_tool_windows_ = std::move(raise); }
  // Where the camera's settings are read from and written to (the card, a folder the user picked); the program
  // hands its own, which lives as long as this window.
  void SetLocation(tarvix::LocationState* location) { location_ = location ? location : &own_location_; }

  // The main window's settings button: reads the camera's current codes and zone from the card (or the folder
  // picked to write to), shows them, a note when they are not the camera's, and the window.
  void Open();
  // Makes the controls show the record: the selected face of every group, the clock faces and fields when the clock
  // option is off, and the record's zone in the time-zone box.
  void RefreshFromRecord();

  // Selects one option of a group: its selected face shows, the group's other options show their unselected faces.
  void SelectOption(const tarvix::SettingsOption& option);
  // Turns the clock option on (fields filled with the local time and shown) or off (fields hidden).
  void ToggleClock();
  // Lets the user pick the folder "setup.new" is written to instead of the card, and shows the settings found there.
  void PickFolder();
  // Writes "setup.new" (the clock as typed, or the time of the save when the fields were left as filled in),
  // reports a failure, and hides the window in every case.
  void Save();
  // Moves the window so that it overlaps the main window's left edge when its right edge is released near it.
  void SnapToMainWindow();

  // Whenever the window hides, the main window shows again (maximizing this window had hidden it).
  bool Show(bool show = true) override;
  // Close box: the clock option goes off and the window hides.
  void OnCloseBox() override;
  // Maximizing this window hides the main window.
  void OnMaximizeToggled(bool maximized) override;

  const tarvix::CameraSettings& GetRecord() const { return record_; }
  tarvix::CameraSettings& GetRecord() { return record_; }
  void SetServices(SetFrameServices services) { services_ = std::move(services); }

 private:
  SettingsWindowParts* Parts() const { return parts_; }
  // The main window is this window's parent.
  wxWindow* MainWindow() const { return GetParent(); }
  void ShowClockOff(SettingsWindowParts& parts);
  tarvix::ClockTexts ClockFieldTexts(const SettingsWindowParts& parts) const;
  void ShowClockTexts(SettingsWindowParts& parts, const tarvix::ClockTexts& texts);
  // Where the settings are read from and written to now: the picked folder, else the card.
  std::string SettingsBase();
  // Reads the record from SettingsBase() and shows it with its note.
  void ReadAndShow();
  void ShowZone(SettingsWindowParts& parts);

  void OnSettingsButton(wxCommandEvent& event);
  void OnTimeZoneSelected(wxCommandEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);

  SettingsWindowParts* parts_ = nullptr;
  std::function<void()> raise_tool_windows_;
  tarvix::LocationState own_location_;
  tarvix::LocationState* location_ = &own_location_;
  tarvix::CameraSettings record_;
  // The clock texts the fields were filled with when the option was turned on; fields still holding them are
  // taken as "now" when saving.
  tarvix::ClockTexts clock_filled_;
  SetFrameServices services_ = SetFrameServices::System();

  wxDECLARE_EVENT_TABLE();
};
