#pragma once
// How a recording is recognised by its name: file type, kind letter and text, time key, date folder,
// and where each kind lives on the card.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_type.h"

namespace tarvix {

// Type by the three characters after the first dot of the text; a null text is Other.
FileType FileTypeOfName(const char* text);
FileType FileTypeOfName(std::string_view text);

// Whether the last component of a path can be a recording the camera wrote: its extension (after the last dot) is
// exactly "ts" or "mp4" in any letter case, and it is not a "._" companion that a Mac writes beside each file.
// Narrower than FileTypeOfName, which also takes "x.tsx" or "x.ts.trashinfo"; lists need both.
bool IsRecordingFileName(std::string_view path);

// Whether a folder name is a desktop's trash on a card (".Trash", ".Trash-<uid>", ".Trashes"): its files were deleted.
bool IsTrashFolderName(std::string_view name);

// The kinds of recording and the card folders that hold them.
enum class RecordingKind { None, Rec, Event, Parking };
inline constexpr const char* kRecFolder = "Rec";
inline constexpr const char* kEventFolder = "Event";
inline constexpr const char* kParkingFolder = "Parking";

// The first kind prefix found in the path, searched as "Rec_", then "Event_", then "Parking_".
RecordingKind KindOfPath(std::string_view path);
// The file name proper: the path from its first kind prefix on; empty when it has none.
std::string_view FileNamePart(std::string_view path);

// First character of a file name (or of a path relative to the card root); 0 for an empty text.
char KindLetter(std::string_view name);
// Eight-character label of a kind letter ("Event   "); a letter outside the table is shown as itself.
std::string KindText(char letter);
// The file list's kind cell: five spaces and the letter.
std::string KindCell(char letter);

// YYMMDDhhmmss read from the last 20 characters of the path; 0 when no digits stand there.
std::int64_t TimeKey(std::string_view path);

// The date folder of a recording path: the 12 characters from the first "20" after `root`
// (the card root or the listed folder, so that a mount point holding "20" does not count).
// Empty when there is no "20" after the root.
std::string_view DateFolderOf(std::string_view path, std::string_view root);

// Joins path components with single '/' separators, leaving out empty components.
std::string JoinPathParts(std::string_view left, std::string_view right);

// Full path of a recording on the card: Rec/<date folder>/name, Event/name or Parking/name below the root.
std::string CardRecordingPath(std::string_view card_root, RecordingKind kind, std::string_view date_folder,
                              std::string_view name);

}  // namespace tarvix
