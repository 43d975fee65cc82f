#pragma once
// Fake memory cards in temporary folders for the recording library's tests.
#include <ctime>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tarvix::test {

// A card with the camera's folders; files are written empty unless given content.
class CardTree {
 public:
  explicit CardTree(const std::string& mount_name = "CARD");
  const std::string& root() const { return root_; }
  // Writes the file below the card root and returns its full path.
  std::string Add(const std::string& relative) const;
  void AddAll(const std::vector<std::string>& relatives) const;
  // Sets the file's last-write time to local midnight plus an hour of the given day.
  static void SetDate(const std::string& path, int year, int month, int day);

 private:
  TempDir dir_;
  std::string root_;
};

}  // namespace tarvix::test
