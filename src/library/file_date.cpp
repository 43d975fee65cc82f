/*
 * Turns a file's last-write time into the file list's date text; DateText adds only a stat(),
 * which follows links, and a failure in either function gives an empty string.
 */
#include "library/file_date.h"

#include <sys/stat.h>

#include <cstdio>

namespace tarvix {

std::string DateText(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return DateTextOfTime(info.st_mtime);
}

std::string DateTextOfTime(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return {};
  char text[48];
  // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and 5 print as " 24.01.05".
  std::snprintf(text, sizeof text, " %02d.%02d.%02d", local.tm_year + 1900 - 2000, local.tm_mon + 1, local.tm_mday);
  return text;
}

}  // namespace tarvix
