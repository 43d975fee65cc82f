/*
 * Derives a recording's type, kind, time and date folder from the text of its path alone, without
 * touching the file system, and builds card paths from those parts. KindOfPath and FileNamePart
 * search the same prefixes in the same order, so they agree on which one counts. The string_view
 * results point into the caller's text and must not outlive it. Letter case is folded for ASCII
 * only, so the locale has no influence.
 */
#include "library/recording_name.h"

#include <array>

namespace tarvix {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Character at `pos`, or NUL past the end, as a C string would read it.
char CharAt(std::string_view text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

// Leading decimal digits of exactly six characters; 0 when there are none.
std::int64_t LeadingDigits(const std::array<char, 6>& field) {
  // Stops at the first character that is not a digit, so "24x105" gives 24. Six digits at most
  // cannot overflow.
  std::int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

constexpr std::string_view kRecPrefix = "Rec_";
constexpr std::string_view kEventPrefix = "Event_";
constexpr std::string_view kParkingPrefix = "Parking_";

}  // namespace

FileType FileTypeOfName(const char* text) {
  if (text == nullptr) return FileType::Other;
  return FileTypeOfName(std::string_view(text));
}

FileType FileTypeOfName(std::string_view text) {
  // The first dot of the whole text counts, folders included: "/card.1/x.ts" is judged by "1/x"
  // and gives Other. Pass a bare name or a path whose folders have no dots.
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot + 1 == text.size()) return FileType::Other;
  const char a = UpperAscii(CharAt(text, dot + 1));
  const char b = UpperAscii(CharAt(text, dot + 2));
  const char c = UpperAscii(CharAt(text, dot + 3));
  if (a == 'M' && b == 'P' && c == '4') return FileType::Mp4;
  if (a == 'T' && b == 'S') return FileType::Ts;
  return FileType::Other;
}

bool IsRecordingFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.substr(0, 2) == "._") return false;
  // Here the last dot of the last component counts, so "x.ts.part" yields "PART" and is refused.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = UpperAscii(c);
  return extension == "TS" || extension == "MP4";
}

bool IsTrashFolderName(std::string_view name) {
  // substr(0, 7) is simply shorter for a short name, so no length check is needed.
  return name == ".Trash" || name == ".Trashes" || name.substr(0, 7) == ".Trash-";
}

RecordingKind KindOfPath(std::string_view path) {
  // The underscore keeps the folder "Rec/" from matching, but a match may lie anywhere in the
  // path. The order decides when several prefixes occur: a path with both "Event_" and "Rec_" is
  // Rec.
  if (path.find(kRecPrefix) != std::string_view::npos) return RecordingKind::Rec;
  if (path.find(kEventPrefix) != std::string_view::npos) return RecordingKind::Event;
  if (path.find(kParkingPrefix) != std::string_view::npos) return RecordingKind::Parking;
  return RecordingKind::None;
}

std::string_view FileNamePart(std::string_view path) {
  for (std::string_view prefix : {kRecPrefix, kEventPrefix, kParkingPrefix}) {
    const std::size_t at = path.find(prefix);
    if (at != std::string_view::npos) return path.substr(at);
  }
  return {};
}

char KindLetter(std::string_view name) { return name.empty() ? '\0' : name.front(); }

std::string KindText(char letter) {
  switch (letter) {
    case 'N': return "Normal  ";
    case 'R': return "Rec     ";
    case 'E': return "Event   ";
    case 'P': return "Parking ";
    case '\0': return {};
    default: return std::string(1, letter);
  }
}

std::string KindCell(char letter) { return "     " + std::string(1, letter); }

// Reads six two-character fields that start at every third position and ignores the separators
// between them. A tail of "24_01_05_10_20_30.ts" gives 240105 and 102030, hence 240105102030. A
// path shorter than 20 characters is read from its start, with NUL for what is missing.
std::int64_t TimeKey(std::string_view path) {
  const std::string_view tail = path.size() > 20 ? path.substr(path.size() - 20) : path;
  std::array<char, 12> digits{};
  for (std::size_t field = 0; field < 6; ++field) {
    digits[field * 2] = CharAt(tail, field * 3);
    digits[field * 2 + 1] = CharAt(tail, field * 3 + 1);
  }
  std::array<char, 6> date{}, time{};
  for (std::size_t i = 0; i < 6; ++i) {
    date[i] = digits[i];
    time[i] = digits[6 + i];
  }
  // The factor leaves six decimal places for the time, so comparing keys as numbers compares the
  // date first and then the time.
  return LeadingDigits(date) * 1000000 + LeadingDigits(time);
}

std::string_view DateFolderOf(std::string_view path, std::string_view root) {
  // The search skips the root only when the path really begins with it. For root "/mnt/20" and
  // path "/mnt/20/Rec/2024", it starts at 7 and finds the "20" at 12, not the one at 5.
  const std::size_t from = path.substr(0, root.size()) == root ? root.size() : 0;
  const std::size_t at = path.find("20", from);
  if (at == std::string_view::npos) return {};
  // Gives fewer than 12 characters when the path ends sooner.
  return path.substr(at, 12);
}

// "a/" with "/b" and "a" with "b" both give "a/b". At most one slash is dropped, and with an empty
// left part the right one is returned as it is, leading slash included.
std::string JoinPathParts(std::string_view left, std::string_view right) {
  std::string joined(left);
  if (right.empty()) return joined;
  if (joined.empty()) return std::string(right);
  const bool left_slash = joined.back() == '/';
  const bool right_slash = right.front() == '/';
  if (left_slash && right_slash) right.remove_prefix(1);
  else if (!left_slash && !right_slash) joined += '/';
  joined += right;
  return joined;
}

std::string CardRecordingPath(std::string_view card_root, RecordingKind kind, std::string_view date_folder,
                              std::string_view name) {
  // Only Rec uses the date folder, so a "20" that DateFolderOf happened to find in an Event or
  // Parking name has no effect.
  switch (kind) {
    case RecordingKind::Rec: return JoinPathParts(JoinPathParts(JoinPathParts(card_root, kRecFolder), date_folder), name);
    case RecordingKind::Event: return JoinPathParts(JoinPathParts(card_root, kEventFolder), name);
    case RecordingKind::Parking: return JoinPathParts(JoinPathParts(card_root, kParkingFolder), name);
    case RecordingKind::None: break;
  }
  return {};
}

}  // namespace tarvix
