#pragma once
// wxFileScanner: the sorted names of the recordings (.ts and .mp4) directly inside one folder.
// Plain C++ despite its name, which it keeps because the rest of the program knows it by it.
#include <cstddef>
#include <string>
#include <vector>

namespace tarvix {

class wxFileScanner {
 public:
  // Longest name kept; longer names are cut, and names are compared over at most this many bytes.
  static constexpr std::size_t kMaxName = 512;

  // Replaces the list with the recordings found in the folder (files only, hidden files excluded).
  // A folder that cannot be read gives an empty list.
  void Scan(const std::string& folder);
  // Replaces the list with the recordings among the given file names, sorted by byte order. A recording's
  // FileTypeOfName is Ts or Mp4 and its name passes IsRecordingFileName ("x.ts.part" and "._x.ts" are none).
  void Assign(std::vector<std::string> names);

  // Each returns an empty text where the list has no such name.
  std::string First() const;
  // The name after the given one; empty when it is the last or not in the list.
  std::string Next(const std::string& name) const;
  // The name before the given one; the last name for the first; empty when not in the list.
  std::string Prev(const std::string& name) const;
  std::string Item(std::size_t index) const;
  std::size_t Count() const { return names_.size(); }

 private:
  // Index of the first record equal to the name, or Count() when there is none.
  std::size_t Find(const std::string& name) const;

  std::vector<std::string> names_;
};

}  // namespace tarvix
