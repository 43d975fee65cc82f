#include "library/recording_steps.h"

#include <sys/stat.h>

#include <algorithm>

#include "library/recording_name.h"

namespace tarvix {

std::string ResolveRecordingPath(ListMode mode, const FileIndex& index, const std::string& card_root,
                                 const std::string& name) {
  // An empty name would match every entry and resolve to a folder.
  if (index.empty() || name.empty()) return {};
  switch (mode) {
    case ModeEvent: return CardRecordingPath(card_root, RecordingKind::Event, "", name);
    case ModeParking: return CardRecordingPath(card_root, RecordingKind::Parking, "", name);
    case ModeAll:
    case ModeNormal: {
      // The entry of exactly this file name first: "copy Event_x.ts" holds "Event_x.ts" too.
      const auto named = [&](const std::string& path) {
        return path.size() > name.size() && path[path.size() - name.size() - 1] == '/' &&
               path.compare(path.size() - name.size(), name.size(), name) == 0;
      };
      auto entry = std::find_if(index.begin(), index.end(), named);
      const bool exact = entry != index.end();
      if (!exact)
        entry = std::find_if(index.begin(), index.end(),
                             [&](const std::string& path) { return path.find(name) != std::string::npos; });
      if (entry == index.end()) return {};
      RecordingKind kind = KindOfPath(*entry);
      if (kind == RecordingKind::None) kind = RecordingKind::Parking;
      const std::string rebuilt = CardRecordingPath(card_root, kind, DateFolderOf(*entry, card_root), name);
      // The card's place for such a name; a name the camera did not give (characters before its kind, a copy in
      // another folder) is opened where it was found instead of failing to open there.
      struct stat status {};
      if (exact && rebuilt != *entry && (stat(rebuilt.c_str(), &status) != 0 || !S_ISREG(status.st_mode)))
        return *entry;
      return rebuilt;
    }
    case ModeFolder: break;
  }
  return {};
}

std::string PathToOpen(ListMode mode, const FileIndex& index, const std::string& card_root,
                       const std::string& path, const std::string& name) {
  return mode == ModeFolder ? path : ResolveRecordingPath(mode, index, card_root, name);
}

// A name can be listed twice (a hidden copy of a recording such as "._Rec_...", the same name in two date folders);
// a step passes over rows of the current name, or next would open the same recording again and again.
std::string StepForward(const std::vector<std::string>& names, const std::string& current) {
  if (names.empty()) return {};
  const auto at = std::find(names.begin(), names.end(), current);
  if (at == names.end()) return names.front();
  const std::size_t n = names.size(), i = static_cast<std::size_t>(at - names.begin());
  for (std::size_t k = 1; k < n; ++k)
    if (names[(i + k) % n] != current) return names[(i + k) % n];
  return current;
}

std::string StepBack(const std::vector<std::string>& names, const std::string& current) {
  const auto at = std::find(names.begin(), names.end(), current);
  if (at == names.end()) return {};
  const std::size_t n = names.size(), i = static_cast<std::size_t>(at - names.begin());
  for (std::size_t k = 1; k < n; ++k)
    if (names[(i + n - k) % n] != current) return names[(i + n - k) % n];
  return current;
}

std::vector<std::string> NamesOf(const std::vector<ListRow>& rows) {
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const ListRow& row : rows) names.push_back(row.name);
  return names;
}

}  // namespace tarvix
