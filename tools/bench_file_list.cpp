// Benchmark: filling the All list for a card of 5,000 recordings, against `find CARD -type f | sort`
// on the same tree. Prints both times and their ratio. Usage: bench-file-list [recordings] [runs]
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/file_list.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A card laid out as the camera writes it: one-minute continuous recordings in daily date folders,
// with event and parking recordings in between and the settings file.
void MakeCard(const fs::path& root, int recordings) {
  fs::create_directories(root / "setting");
  std::ofstream(root / "setting/setup.old") << "[Setting]\n";
  for (int i = 0; i < recordings; ++i) {
    const int minute = i * 3;  // three minutes of driving per recording slot
    const int day = 1 + minute / (24 * 60), hour = minute / 60 % 24, min = minute % 60;
    char time[32], date_folder[32];
    std::snprintf(time, sizeof time, "15_05_%02d_%02d_%02d_00.ts", day, hour, min);
    std::snprintf(date_folder, sizeof date_folder, "201505%02d_000", day);
    fs::path file;
    if (i % 10 == 3) file = root / "Event" / (std::string("Event_") + time);
    else if (i % 10 == 7) file = root / "Parking" / (std::string("Parking_") + time);
    else file = root / "Rec" / date_folder / (std::string("Rec_") + time);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "";
  }
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double TimeFill(const std::string& root, std::size_t& rows) {
  const auto start = Clock::now();
  const tarvix::ListFill fill = tarvix::FillAllList(root);
  const auto end = Clock::now();
  rows = fill.rows.size();
  return Milliseconds(end - start);
}

double TimeFindSort(const std::string& root, std::size_t& lines) {
  // The tree is our own temporary folder, so quoting it for the shell is safe.
  const std::string command = "find '" + root + "' -type f | sort";
  const auto start = Clock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  lines = 0;
  char buffer[65536];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    lines += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
  ::pclose(pipe);
  return Milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  const int recordings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

  std::string pattern = (fs::temp_directory_path() / "tarvix-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path root = fs::path(pattern) / "CARD";
  MakeCard(root, recordings);

  std::size_t rows = 0, lines = 0;
  TimeFill(root.string(), rows);  // warm the caches for both
  TimeFindSort(root.string(), lines);
  std::vector<double> fill_times, find_times;
  for (int run = 0; run < runs; ++run) {
    fill_times.push_back(TimeFill(root.string(), rows));
    find_times.push_back(TimeFindSort(root.string(), lines));
  }
  const double fill = Median(fill_times), find = Median(find_times);
  std::printf("card: %d recordings, %zu files\n", recordings, lines);
  std::printf("All list fill:          %8.2f ms (%zu rows, median of %d)\n", fill, rows, runs);
  std::printf("find CARD -type f|sort: %8.2f ms (median of %d)\n", find, runs);
  std::printf("ratio fill / find|sort: %8.2f\n", fill / find);

  std::error_code ec;
  fs::remove_all(pattern, ec);
  return rows == static_cast<std::size_t>(recordings) ? 0 : 1;
}
