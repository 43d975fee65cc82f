/*
 * Finds the UTC offset of the camera's clock for a recording and puts it into words.
 * ClockZoneOfRecording looks for the card's root, reads the offset from the card's settings and,
 * unless the caller gave a zone, looks up the remembered one; ChooseClockZone then settles which
 * counts. Remembered zones live in the user settings under a key made from the card's identity, so
 * reading and writing must build that key the same way.
 */
#include "evidence/clock_zone.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "library/card_root.h"
#include "settings/camera_settings.h"
#include "settings/settings_file.h"
#include "settings/user_settings.h"

namespace tarvix {
namespace {

constexpr int kLargestOffsetMinutes = 14 * 60;
constexpr const char* kCardZoneKeyPrefix = "card_zone.";
constexpr const char* kUuidFolder = "/dev/disk/by-uuid";

// "/a.ts" gives "/", and a bare "a.ts" gives ".", the current folder.
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// User settings keys take letters, digits, '_' and '.'.
std::string SettingKeyOf(const std::string& card_key) {
  // The card key "uuid:1A2B-3C4D" becomes "card_zone.uuid_1A2B_3C4D".
  std::string key = kCardZoneKeyPrefix;
  for (const char c : card_key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    key += plain ? c : '_';
  }
  return key;
}

std::optional<int> CardSettingsZoneOffset(const std::string& card_root) {
  const std::optional<std::string> code = ReadCardZoneCode(card_root);
  return code ? UtcOffsetOfZoneCode(*code) : std::nullopt;
}

}  // namespace

std::string OffsetText(int offset_minutes) {
  // The sign is split off first because -30 / 60 is 0 and would lose it: -30 has to print as
  // -00:30.
  const int magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d:%02d", offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::optional<int> ParseOffsetText(const std::string& text) {
  std::string rest = text;
  if (rest == "Z" || rest == "UTC" || rest == "GMT") return 0;
  // The bare words were answered above, so what follows a prefix must be a signed offset:
  // "UTC+5:45" goes on as "+5:45" and ends as 345.
  if (rest.rfind("UTC", 0) == 0 || rest.rfind("GMT", 0) == 0) rest = rest.substr(3);
  if (rest.size() < 2 || (rest[0] != '+' && rest[0] != '-')) return std::nullopt;
  const int sign = rest[0] == '-' ? -1 : 1;
  rest = rest.substr(1);
  const std::size_t colon = rest.find(':');
  const std::string hours = rest.substr(0, colon);
  const std::string minutes = colon == std::string::npos ? "0" : rest.substr(colon + 1);
  // Hours take at most two digits, so "+0530" without a colon is refused. The checks also keep
  // atoi to short runs of digits.
  if (!IsDigits(hours) || !IsDigits(minutes) || hours.size() > 2 || minutes.size() > 2) return std::nullopt;
  const int h = std::atoi(hours.c_str()), m = std::atoi(minutes.c_str());
  // Tested before the sign is applied, so the limit holds both ways: 14:00 is 840 minutes and
  // passes, 14:01 does not.
  if (m > 59 || h * 60 + m > kLargestOffsetMinutes) return std::nullopt;
  return sign * (h * 60 + m);
}

const char* ZoneSourceKey(ZoneSource source) {
  switch (source) {
    case ZoneSource::kCardSettings: return "card-settings";
    case ZoneSource::kUserSetting: return "user-setting";
    case ZoneSource::kUnknown: break;
  }
  return "unknown";
}

std::string ZoneDescription(const ClockZone& zone) {
  if (!zone.offset_minutes)
    return "unknown (the camera's clock is local time; its offset from UTC is not known)";
  const std::string offset = "UTC" + OffsetText(*zone.offset_minutes);
  return zone.source == ZoneSource::kCardSettings ? offset + ", from the card's settings file (setting/setup.old)"
                                                  : offset + ", set by the user for this card";
}

ClockZone ChooseClockZone(std::optional<int> card_settings_offset, std::optional<int> user_offset) {
  // The card's own settings win even over a zone the user gave for this run.
  if (card_settings_offset) return ClockZone{card_settings_offset, ZoneSource::kCardSettings};
  if (user_offset) return ClockZone{user_offset, ZoneSource::kUserSetting};
  return {};
}

std::string CardKeyOf(const std::string& card_root) {
  struct stat root {}, parent {};
  // Only a file system's own root is known by its UUID: a card copied into a folder of a disk is not that disk.
  const bool mount_point = stat(card_root.c_str(), &root) == 0 &&
                           stat((card_root + "/..").c_str(), &parent) == 0 && parent.st_dev != root.st_dev;
  // A folder on another device than its parent is the root of a mounted file system. The parent of
  // "/" is "/" itself, so that root falls through to the folder key.
  if (mount_point) {
    if (DIR* dir = opendir(kUuidFolder)) {
      std::string uuid;
      while (const dirent* entry = readdir(dir)) {
        struct stat device {};
        const std::string path = std::string(kUuidFolder) + "/" + entry->d_name;
        // stat follows the link to the block device, whose st_rdev equals the st_dev of what is
        // stored on it.
        if (entry->d_name[0] != '.' && stat(path.c_str(), &device) == 0 && S_ISBLK(device.st_mode) &&
            device.st_rdev == root.st_dev) {
          // The name is copied because the entry belongs to the directory stream, which is closed
          // below.
          uuid = entry->d_name;
          break;
        }
      }
      closedir(dir);
      if (!uuid.empty()) return "uuid:" + uuid;
    }
  }
  return "folder:" + card_root;
}

std::optional<int> RememberedCardZone(const UserSettings& settings, const std::string& card_key) {
  // A stored text that does not parse counts as no remembered zone.
  const std::optional<std::string> value = settings.Get(SettingKeyOf(card_key));
  return value ? ParseOffsetText(*value) : std::nullopt;
}

void RememberCardZone(UserSettings& settings, const std::string& card_key, std::optional<int> offset_minutes) {
  // Stored in the form ParseOffsetText reads back; an empty offset removes the entry.
  if (offset_minutes) settings.Set(SettingKeyOf(card_key), OffsetText(*offset_minutes));
  else settings.Erase(SettingKeyOf(card_key));
}

std::string ZoneKeyOfRecording(const std::string& recording_path) {
  const std::string card_root = CardRootOfRecording(recording_path);
  return CardKeyOf(card_root.empty() ? ParentOf(recording_path) : card_root);
}

ClockZone ClockZoneOfRecording(const std::string& recording_path, const UserSettings* settings,
                               std::optional<int> given) {
  const std::string card_root = CardRootOfRecording(recording_path);
  std::optional<int> card_offset;
  if (!card_root.empty()) card_offset = CardSettingsZoneOffset(card_root);
  // The remembered zone is looked up just when no zone was given and there are settings to ask.
  // Finding the card's key touches the file system.
  if (!given && settings) given = RememberedCardZone(*settings, ZoneKeyOfRecording(recording_path));
  return ChooseClockZone(card_offset, given);
}

}  // namespace tarvix
