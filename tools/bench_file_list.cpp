// Benchmark: filling the All list (off the window's thread: walking, sorting and dating the rows) for a card of
// 5,000 recordings, against `find CARD -type f | sort` on the same tree, with names that carry their times and
// with names that do not. Prints the times and their ratios.
//   bench-file-list [recordings] [runs]
//   bench-file-list --make CARD RECORDINGS     only makes the card (for bench-open's list case)
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/file_list.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A card laid out as the camera writes it: one-minute continuous recordings in daily date folders, with event and
// parking recordings in between and the settings file, three minutes of driving apart from 1 May 2015 on. Undated
// names keep their kind prefix but carry no time the list can read (as after a renaming by the user).
void MakeCard(const fs::path& root, int recordings, bool undated) {
  fs::create_directories(root / "setting");
  std::ofstream(root / "setting/setup.old") << "[Setting]\n";
  std::tm base{};
  base.tm_year = 115;
  base.tm_mon = 4;
  base.tm_mday = 1;
  const std::time_t start = ::timegm(&base);
  for (int i = 0; i < recordings; ++i) {
    const std::time_t when = start + static_cast<std::time_t>(i) * 180;
    std::tm t{};
    ::gmtime_r(&when, &t);
    char time[48], date_folder[32];
    if (undated) std::snprintf(time, sizeof time, "trip-%07d.ts", i);
    else
      std::snprintf(time, sizeof time, "%02d_%02d_%02d_%02d_%02d_%02d.ts", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
    std::snprintf(date_folder, sizeof date_folder, "%04d%02d%02d_000", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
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
  if (argc == 4 && std::string(argv[1]) == "--make") {
    MakeCard(argv[2], std::max(1, std::atoi(argv[3])), false);
    return 0;
  }
  const int recordings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

  std::string pattern = (fs::temp_directory_path() / "tarvix-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  bool all_rows = true;
  double dated_fill = 0;
  for (const bool undated : {false, true}) {
    const fs::path root = fs::path(pattern) / (undated ? "UNDATED" : "CARD");
    MakeCard(root, recordings, undated);
    std::size_t rows = 0, lines = 0;
    TimeFill(root.string(), rows);  // warm the caches for both
    TimeFindSort(root.string(), lines);
    std::vector<double> fill_times, find_times;
    for (int run = 0; run < runs; ++run) {
      fill_times.push_back(TimeFill(root.string(), rows));
      find_times.push_back(TimeFindSort(root.string(), lines));
    }
    const double fill = Median(fill_times), find = Median(find_times);
    const char* names = undated ? "undated names" : "dated names";
    std::printf("card: %d recordings, %zu files, %s\n", recordings, lines, names);
    std::printf("  All list fill:          %8.2f ms (%zu rows, median of %d)\n", fill, rows, runs);
    std::printf("  find CARD -type f|sort: %8.2f ms (median of %d)\n", find, runs);
    std::printf("  ratio fill / find|sort: %8.2f\n", fill / find);
    if (undated) std::printf("  undated / dated fill:   %8.2f (target <= 1, about: a little more than 1 is noise)\n", fill / dated_fill);
    else dated_fill = fill;
    std::printf("row fill %s %d %.2f %.2f %.2f\n", undated ? "undated" : "dated", recordings, fill, find, fill / find);
    all_rows = all_rows && rows == static_cast<std::size_t>(recordings);
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return all_rows ? 0 : 1;
}
