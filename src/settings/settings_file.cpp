#include "settings/settings_file.h"

#include <filesystem>
#include <iterator>
#include <utility>

#include "language/text_catalog.h"
#include "settings/atomic_file.h"
#include "settings/card_file_read.h"

namespace tarvix {

namespace {

constexpr const char* kSettingsBlockHead =
    "#MARLOX setting Information\n"
    "#Voice Record 0 : Off, 1 : Low, 2 : Mid, 3 : High\n"
    "#Voice Guide 0 : Off, 1 : Low, 2 : Mid, 3 : High\n"
    "#Shock Sensitivity 2 : High, 1 : Middle, 0 : Low\n"
    "#Parking Watch 0 : All Recording, 1 : Motion Detect\n"
    "#Voltage Cut 0 : 11.8v, 1 : 12.0v, 2 : 12.2v, 3 : 23.7v, 4 : 24.0v, 5 : 24.2v\n"
    "\n"
    "[Setting]\n";

constexpr const char* kSectionLine = "[Setting]\n";

// Texts are written as C strings would be: up to the first NUL.
std::string AsCText(const std::string& text) { return std::string(text.c_str()); }

std::string SettingsBlock(const CameraSettings& r) {
  std::string text = kSettingsBlockHead;
  text += "VoiceRecord = " + std::to_string(r.VoiceRecord) + "\n";
  text += "VoiceGuide = " + std::to_string(r.VoiceGuide) + "\n";
  text += "ShockSensitivity = " + std::to_string(r.ShockSensitivity) + "\n";
  text += "ParkingWatch = " + std::to_string(r.ParkingWatch) + "\n";
  text += "VoltageCut = " + std::to_string(r.VoltageCut) + "\n";
  text += "\n[GMT]\n" + AsCText(r.zone_code) + "\n";
  return text;
}

std::string ClockBlock(const ClockTexts& c) {
  return "\n[Time]\n"
         "Year = " + AsCText(c.year) + "\n"
         "Month = " + AsCText(c.month) + "\n"
         "Day = " + AsCText(c.day) + "\n"
         "Hour = " + AsCText(c.hour) + "\n"
         "Minute = " + AsCText(c.minute) + "\n"
         "Sec = " + AsCText(c.second) + "\n";
}

// Reads the file as the camera's own tools do: CR LF counts as one line end, and lines longer than
// kMaxPiece characters come in pieces that each count as a line.
class LineReader {
 public:
  static constexpr size_t kMaxPiece = 499;

  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line or piece, ending with its '\n' when it has one; false at end of text.
  bool Next(std::string& piece) {
    piece.clear();
    while (piece.size() < kMaxPiece && at_ < text_.size()) {
      char c = text_[at_++];
      if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') {
        c = '\n';
        ++at_;
      }
      piece.push_back(c);
      if (c == '\n') break;
    }
    return !piece.empty();
  }

  // Reads on until a line equals `line` exactly (line end included); false when the text ends first.
  bool SkipPast(std::string_view line) {
    std::string piece;
    do {
      if (!Next(piece)) return false;
    } while (piece != line);
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

constexpr const char* kZoneSectionLine = "[GMT]\n";

// The option code a value line carries: the character before its last one (the line end) as a digit, a non-digit
// counting as 0. A line too short to have that character carries none.
bool CodeOfValueLine(const std::string& line, int32_t& code) {
  if (line.size() < 2) return false;
  const char c = line[line.size() - 2];
  code = (c >= '0' && c <= '9') ? c - '0' : 0;
  return true;
}

}  // namespace

std::string JoinPath(const std::string& a, const std::string& b) {
  if (!a.empty() && a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string ChooseSettingsBase(const LocationState& location, const CardRootSource& first_card_root) {
  if (location.folder_chosen) return location.chosen_folder;
  // Without a card reader's card, the card the list shows (that of a recording opened from its folder).
  if (!location.card_detected) return location.card_root;
  if (!location.card_root.empty()) return location.card_root;
  return first_card_root ? first_card_root() : std::string();
}

std::string SetupFileText(const CameraSettings& record) {
  std::string text = SettingsBlock(record);
  if (record.clock_option) text += ClockBlock(record.clock);
  return text;
}

std::string WithCrLfLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

SettingsWriteResult WriteSettings(CameraSettings& record, const LocationState& location,
                                  const CardRootSource& first_card_root) {
  const std::string base = ChooseSettingsBase(location, first_card_root);
  // An empty base would put the file at the top of the file system: treat it as no place to write.
  if (base.empty()) return SettingsWriteResult::NoBase;
  const std::string folder = JoinPath(base, kSettingFolderName);
  // A "setting" that is a link would take the file off the card, wherever the card's maker pointed it.
  std::error_code error;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error)))
    return SettingsWriteResult::CannotWrite;
  std::error_code ignored;  // the folder usually exists already
  std::filesystem::create_directory(folder, ignored);
  if (!ReplaceFileAtomically(JoinPath(folder, kWrittenSettingsName), WithCrLfLineEnds(SetupFileText(record))))
    return SettingsWriteResult::CannotWrite;
  record.clock_option = false;
  return SettingsWriteResult::Written;
}

namespace {

// The settings text of <card_root>/setting/setup.old, or why there is none.
SettingsReadStatus ReadSetupOld(const std::string& card_root, std::string& text) {
  // Without a card there is nothing to read; never fall back to a folder at the top of the file system.
  if (card_root.empty()) return SettingsReadStatus::NoCard;
  CardFileRead read = ReadSmallCardFile(card_root, {kSettingFolderName, kReadSettingsName}, kMaxReadSettingsBytes);
  switch (read.status) {
    case CardFileStatus::Read:
      text = std::move(read.bytes);
      return SettingsReadStatus::Read;
    case CardFileStatus::Missing:
      return SettingsReadStatus::NoFile;
    case CardFileStatus::NotReadable:
      break;
  }
  return SettingsReadStatus::NotReadable;
}

int ReadOptionCodes(CameraSettings& record, std::string_view text) {
  LineReader reader(text);
  if (!reader.SkipPast(kSectionLine)) return 0;
  int taken = 0;
  std::string line;
  for (const OptionCodeField& option : kOptionCodeFields) {
    if (!reader.Next(line)) break;
    int32_t code = 0;
    if (!CodeOfValueLine(line, code)) continue;
    record.*option.field = (code <= option.highest) ? code : 1;
    ++taken;
  }
  return taken;
}

}  // namespace

std::optional<std::string> ZoneCodeOfSettingsText(std::string_view text) {
  LineReader reader(text);
  std::string line;
  if (!reader.SkipPast(kZoneSectionLine) || !reader.Next(line)) return std::nullopt;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  // Kept as the camera wrote it, so that an unchanged save gives the camera back its own text.
  if (!UtcOffsetOfZoneCode(line)) return std::nullopt;
  return line;
}

SettingsReadResult ReadSettingsText(CameraSettings& record, std::string_view text) {
  SettingsReadResult result;
  result.status = SettingsReadStatus::Read;
  result.codes_taken = ReadOptionCodes(record, text);
  if (std::optional<std::string> zone = ZoneCodeOfSettingsText(text)) {
    record.zone_code = std::move(*zone);
    result.zone_taken = true;
  }
  return result;
}

SettingsReadResult ReadSettings(CameraSettings& record, const std::string& card_root) {
  std::string text;
  SettingsReadResult result;
  result.status = ReadSetupOld(card_root, text);
  if (result.status != SettingsReadStatus::Read) return result;
  return ReadSettingsText(record, text);
}

std::string SettingsReadNote(const SettingsReadResult& read) {
  switch (read.status) {
    case SettingsReadStatus::NoCard: return Tr("No card: values not from the camera");
    case SettingsReadStatus::NoFile: return Tr("No setup.old: values not from the camera");
    case SettingsReadStatus::NotReadable:
      return Tr("setup.old unreadable: values not from the camera");
    case SettingsReadStatus::Read: break;
  }
  if (read.codes_taken == 0) return Tr("No settings in setup.old: values not from the camera");
  if (read.codes_taken < static_cast<int>(std::size(kOptionCodeFields)) || !read.zone_taken)
    return Tr("setup.old incomplete: some values not from the camera");
  return {};
}

std::optional<std::string> ReadCardZoneCode(const std::string& card_root) {
  std::string text;
  if (ReadSetupOld(card_root, text) != SettingsReadStatus::Read) return std::nullopt;
  return ZoneCodeOfSettingsText(text);
}

}  // namespace tarvix
