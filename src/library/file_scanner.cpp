/*
 * Keeps a filtered, sorted list of names and steps through it by name, not by position. Scan reads
 * a folder and hands its names to Assign, which does all filtering, cutting and sorting. Each step
 * searches for the given name anew, so a caller holds no index that a new scan could make stale.
 */
#include "library/file_scanner.h"

#include <algorithm>
#include <string_view>

#include "library/folder_walk.h"
#include "library/recording_name.h"

namespace tarvix {

void wxFileScanner::Scan(const std::string& folder) { Assign(FileNamesIn(folder, HiddenFiles::Excluded)); }

void wxFileScanner::Assign(std::vector<std::string> names) {
  names_.clear();
  for (std::string& name : names) {
    const FileType type = FileTypeOfName(name);
    if ((type != FileType::Ts && type != FileType::Mp4) || !IsRecordingFileName(name)) continue;
    // Cut only after the tests above, as cutting can remove the extension; two long names may
    // become equal here.
    if (name.size() > kMaxName) name.resize(kMaxName);
    names_.push_back(std::move(name));
  }
  // std::string compares by unsigned byte values, which is the order wanted.
  std::sort(names_.begin(), names_.end());
}

std::size_t wxFileScanner::Find(const std::string& name) const {
  // The key is cut like the stored names, so a full long name still finds its entry.
  const std::string_view key = std::string_view(name).substr(0, kMaxName);
  const auto it = std::find(names_.begin(), names_.end(), key);
  return static_cast<std::size_t>(it - names_.begin());
}

std::string wxFileScanner::First() const { return Item(0); }

std::string wxFileScanner::Next(const std::string& name) const {
  const std::size_t at = Find(name);
  // A missing name gives at == size, which fails this test just as the last name does. There is no
  // wrap here, unlike in Prev.
  return at + 1 < names_.size() ? names_[at + 1] : std::string();
}

std::string wxFileScanner::Prev(const std::string& name) const {
  const std::size_t at = Find(name);
  if (at >= names_.size()) return {};
  return at == 0 ? names_.back() : names_[at - 1];
}

std::string wxFileScanner::Item(std::size_t index) const {
  return index < names_.size() ? names_[index] : std::string();
}

}  // namespace tarvix
