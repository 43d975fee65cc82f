#pragma once
// The camera's settings files in the card's "setting" folder: "setup.new" written for the camera to take,
// "setup.old" written by the camera and read back to show its current options.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "language/text_catalog.h"
#include "settings/camera_settings.h"
#include "settings/location_state.h"

namespace tarvix {

inline constexpr const char* kSettingFolderName = "setting";
inline constexpr const char* kWrittenSettingsName = "setup.new";
inline constexpr const char* kReadSettingsName = "setup.old";

// The message box the settings window shows when the file cannot be written: text and caption, in English (the
// Korean catalog gives the camera maker's own Korean message).
inline constexpr const char* kCheckPathMessage = N_("Please check the path.");
inline constexpr const char* kCheckPathCaption = N_("setting");

// Mount point of the first card found now, without trailing '/'; empty when there is none.
using CardRootSource = std::function<std::string()>;

enum class SettingsWriteResult {
  Written,      // "setup.new" holds the whole new text
  NoBase,       // no folder chosen and no card known: nothing written
  CannotWrite,  // the file could not be created or completed (or "setting" is a link off the card): the previous
                // file, if any, is untouched
};

// True when the result must be reported with kCheckPathMessage / kCheckPathCaption.
inline bool NeedsCheckPathMessage(SettingsWriteResult result) { return result != SettingsWriteResult::Written; }

// `a` + '/' + `b`, without doubling a separator that `a` already ends with.
std::string JoinPath(const std::string& a, const std::string& b);

// The folder the "setting" folder goes into: the chosen folder once one was picked, else the card root of a detected
// card (or, when the card turned up after start-up and no root is known yet, `first_card_root()`), else the card
// root the recording list uses without a detected card (a recording opened from a card's folder); empty when none.
std::string ChooseSettingsBase(const LocationState& location, const CardRootSource& first_card_root = {});

// The full text of "setup.new" for `record`, with LF line ends: the settings block, then the clock block when the
// clock option is on.
std::string SetupFileText(const CameraSettings& record);

// `text` with every LF stored as CR LF, as the camera expects the file on the card.
std::string WithCrLfLineEnds(const std::string& text);

// Creates <base>/setting and replaces <base>/setting/setup.new with the record's text. After a write that carried
// the clock block the clock option is off; on failure the record is unchanged.
SettingsWriteResult WriteSettings(CameraSettings& record, const LocationState& location,
                                  const CardRootSource& first_card_root = {});

// Largest "setup.old" that is read at all; the camera's own file is a few hundred bytes.
inline constexpr std::size_t kMaxReadSettingsBytes = 64 * 1024;

enum class SettingsReadStatus {
  Read,         // "setup.old" was read (what it held is in the counts below)
  NoCard,       // no card and no folder to read from
  NoFile,       // the card has no "setting/setup.old"
  NotReadable,  // something is there but not a small regular file on the card (a pipe, a device, a link, too big)
};

struct SettingsReadResult {
  SettingsReadStatus status = SettingsReadStatus::NoCard;
  int codes_taken = 0;      // how many of the five option codes came from the file
  bool zone_taken = false;  // whether the zone code came from its "[GMT]" section
};

// Fills the option codes (from the five lines after "[Setting]") and the zone code (from the line after "[GMT]",
// when it is a well-formed code) from the text of a "setup.old"; everything else stays.
SettingsReadResult ReadSettingsText(CameraSettings& record, std::string_view text);

// The same from <card_root>/setting/setup.old, read without following links on the card, without waiting on a pipe
// or device, and only when it is a regular file of at most kMaxReadSettingsBytes.
SettingsReadResult ReadSettings(CameraSettings& record, const std::string& card_root);

// What the settings window says about the values it shows after a read: empty when every value came from the
// card, else why some or all did not (they are then the previous opening's or the initial ones).
std::string SettingsReadNote(const SettingsReadResult& read);

// The zone code that the "[GMT]" section of a "setup.old" text carries, e.g. "+,9,0"; nothing when the section is
// missing or its line is not a zone code.
std::optional<std::string> ZoneCodeOfSettingsText(std::string_view text);

// The camera's zone code from <card_root>/setting/setup.old (read as ReadSettings does); nothing when the card has
// none. UtcOffsetOfZoneCode turns it into minutes east of UTC.
std::optional<std::string> ReadCardZoneCode(const std::string& card_root);

}  // namespace tarvix
