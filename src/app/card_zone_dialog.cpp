/*
 * Settles the UTC offset of a recording's clock: a known zone passes straight through, otherwise a
 * modal list is shown and a picked entry is stored under the recording's zone key and saved.
 */
#include "app/card_zone_dialog.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>

#include "settings/time_zones.h"
#include "settings/user_settings.h"

namespace tarvix {

std::optional<ClockZone> AskCardZoneIfUnknown(wxWindow* parent, const std::string& recording_path,
                                              const ClockZone& zone, UserSettings& settings) {
  if (zone.Known()) return zone;
  wxArrayString choices;
  choices.Add(_("Not known: give the times on the camera's clock only"));
  for (const char* text : TimeZoneTexts()) choices.Add(text);
  wxSingleChoiceDialog dialog(parent,
                              _("The card's settings file does not say which time zone the camera's clock was set to.\n"
                                "Choose it to have the package's times in UTC too; it is remembered for this card."),
                              wxGetTranslation(kCardZoneTitle), choices);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const int chosen = dialog.GetSelection();
  // Index 0 and wxNOT_FOUND (-1) both hand the unknown zone back with nothing stored.
  if (chosen <= 0) return zone;
  // The "Not known" line shifts the list by one: index 2 reads TimeZoneTexts()[1].
  const std::optional<int> offset = UtcOffsetOfEntryText(TimeZoneTexts()[static_cast<std::size_t>(chosen - 1)]);
  if (!offset) return zone;
  RememberCardZone(settings, ZoneKeyOfRecording(recording_path), offset);
  settings.Save();
  return ClockZone{offset, ZoneSource::kUserSetting};
}

}  // namespace tarvix
