#pragma once
// The date column of the file list: a file's last-write date in local time.
#include <ctime>
#include <string>

namespace tarvix {

// " YY.MM.DD" of the file's last-write time in local time; empty when the file cannot be read.
std::string DateText(const std::string& path);
// The same text for a given time, for files whose time is already known.
std::string DateTextOfTime(std::time_t when);

}  // namespace tarvix
