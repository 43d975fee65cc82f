#include "settings/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "settings/atomic_file.h"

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

  explicit LineReader(std::FILE* file) : file_(file) {}

  // The next line or piece, ending with its '\n' when it has one; false at end of file.
  bool Next(std::string& piece) {
    piece.clear();
    while (piece.size() < kMaxPiece) {
      int c = std::getc(file_);
      if (c == EOF) break;
      if (c == '\r') {
        const int after = std::getc(file_);
        if (after == '\n') c = '\n';
        else if (after != EOF) std::ungetc(after, file_);
      }
      piece.push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    return !piece.empty();
  }

 private:
  std::FILE* file_;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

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
  std::error_code ignored;  // the folder usually exists already
  std::filesystem::create_directory(folder, ignored);
  if (!ReplaceFileAtomically(JoinPath(folder, kWrittenSettingsName), WithCrLfLineEnds(SetupFileText(record))))
    return SettingsWriteResult::CannotWrite;
  record.clock_option = false;
  return SettingsWriteResult::Written;
}

int ReadSettings(CameraSettings& record, const std::string& first_card_root) {
  // Without a card there is nothing to read; never fall back to a folder at the top of the file system.
  if (first_card_root.empty()) return 0;
  return ReadSettingsFile(record, JoinPath(JoinPath(first_card_root, kSettingFolderName), kReadSettingsName));
}

int ReadSettingsFile(CameraSettings& record, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return 0;
  LineReader reader(file.get());
  std::string line;
  do {
    if (!reader.Next(line)) return 0;
  } while (line != kSectionLine);

  int taken = 0;
  for (const OptionCodeField& option : kOptionCodeFields) {
    if (!reader.Next(line)) break;
    int32_t code = 0;
    if (!CodeOfValueLine(line, code)) continue;
    record.*option.field = (code <= option.highest) ? code : 1;
    ++taken;
  }
  return taken;
}

}  // namespace tarvix
