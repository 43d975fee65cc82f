/*
 * Builds throwaway card folders holding empty files whose dates a test can set.
 */
#include "library/card_tree.h"

#include <utime.h>

#include <filesystem>
#include <fstream>

namespace tarvix::test {

// dir_ is declared before root_, so the temporary folder exists when root_ is derived from it.
CardTree::CardTree(const std::string& mount_name) : root_((dir_.path() / "media" / mount_name).string()) {
  std::filesystem::create_directories(root_);
}

std::string CardTree::Add(const std::string& relative) const {
  const std::filesystem::path file = std::filesystem::path(root_) / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "";
  return file.string();
}

void CardTree::AddAll(const std::vector<std::string>& relatives) const {
  for (const std::string& relative : relatives) Add(relative);
}

void CardTree::SetDate(const std::string& path, int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 1;
  // With -1, mktime works out itself whether daylight saving time applies on that day.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  const utimbuf times{when, when};
  ::utime(path.c_str(), &times);
}

}  // namespace tarvix::test
